// Values written into and read back from the bytes of a unit of work, its context or its
// result, as they lie in memory (for processes of one kind of machine).
#pragma once

#include <cstddef>
#include <cstring>
#include <cstdint>
#include <string>

#include "stats/ngram.h"

namespace purple {

template <typename Value>
void put_bytes(std::string& bytes, const Value& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads the next sizeof(Value) bytes at `at`. False when there are too few.
template <typename Value>
bool take_bytes(const std::string& bytes, std::size_t& at, Value& value) {
    if (at > bytes.size() || bytes.size() - at < sizeof value) return false;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    at += sizeof value;
    return true;
}

// A count of values then the values themselves; reading refuses more than `most`.
template <typename Value, typename Vector>
void put_array(std::string& bytes, const Vector& values) {
    put_bytes(bytes, static_cast<std::uint64_t>(values.size()));
    if (!values.empty()) bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(Value));
}

template <typename Value, typename Vector>
bool take_array(const std::string& bytes, std::size_t& at, Vector& values, std::size_t most) {
    std::uint64_t count = 0;
    if (!take_bytes(bytes, at, count) || count > most || (bytes.size() - at) / sizeof(Value) < count) return false;
    values.resize(static_cast<std::size_t>(count));
    if (count > 0) std::memcpy(values.data(), bytes.data() + at, static_cast<std::size_t>(count) * sizeof(Value));
    at += static_cast<std::size_t>(count) * sizeof(Value);
    return true;
}

// An array of letter codes 'A'..'Z' (a message's letters); false for any other byte.
template <typename Vector>
bool take_letters(const std::string& bytes, std::size_t& at, Vector& letters, std::size_t most) {
    if (!take_array<std::uint8_t>(bytes, at, letters, most)) return false;
    for (const std::uint8_t letter : letters)
        if (letter < 'A' || letter > 'Z') return false;
    return true;
}

// A table of weights: its form, then its weights.
inline void put_table(std::string& bytes, const NgramTable& table) {
    put_bytes(bytes, table.form);
    put_array<std::int32_t>(bytes, table.weights);
}

// False unless the table is whole: a trigram table's weights, or a bigram table's.
inline bool take_table(const std::string& bytes, std::size_t& at, NgramTable& table) {
    if (!take_bytes(bytes, at, table.form) || (table.form != NgramForm::bigram && table.form != NgramForm::trigram) ||
        !take_array<std::int32_t>(bytes, at, table.weights, TRIGRAM_ENTRIES))
        return false;
    return table.weights.size() ==
           static_cast<std::size_t>(table.form == NgramForm::trigram ? TRIGRAM_ENTRIES : BIGRAM_ENTRIES);
}

}  // namespace purple
