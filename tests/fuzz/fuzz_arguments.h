// Shared by the fuzz targets of command lines: argument vectors from fuzz input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Moving it keeps `argv` good: the strings stay where the vector's storage is.
struct FuzzArguments {
    std::vector<std::string> pieces;  // pieces[0] is the program name
    std::vector<const char*> argv;    // pieces as C strings, then a null pointer
    int argc = 0;
};

// Arguments of `pieces`, the program name first.
inline FuzzArguments arguments_of(std::vector<std::string> pieces) {
    FuzzArguments arguments;
    arguments.pieces = std::move(pieces);
    for (const std::string& piece : arguments.pieces) arguments.argv.push_back(piece.c_str());
    arguments.argv.push_back(nullptr);
    arguments.argc = static_cast<int>(arguments.pieces.size());
    return arguments;
}

// The input split at zero bytes into the arguments that follow the program name; at most
// `max_arguments` in all, the rest of the input dropped.
inline FuzzArguments split_arguments(const char* program, const std::uint8_t* data, std::size_t size,
                                     std::size_t max_arguments) {
    std::vector<std::string> pieces(1, program);
    std::string current;
    for (std::size_t k = 0; k < size && pieces.size() < max_arguments; ++k) {
        if (data[k] == 0) {
            pieces.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[k]);
        }
    }
    if (pieces.size() < max_arguments) pieces.push_back(current);
    return arguments_of(std::move(pieces));
}

// Whether `value` follows `name` somewhere in the arguments.
inline bool given_as(const FuzzArguments& arguments, const std::string& name, const std::string& value) {
    for (std::size_t k = 1; k + 1 < arguments.pieces.size(); ++k)
        if (arguments.pieces[k] == name && arguments.pieces[k + 1] == value) return true;
    return false;
}

// Whether any argument is `name`.
inline bool has_argument(const FuzzArguments& arguments, const std::string& name) {
    for (std::size_t k = 1; k < arguments.pieces.size(); ++k)
        if (arguments.pieces[k] == name) return true;
    return false;
}
