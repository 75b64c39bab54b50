// The wiring tables are typed-in data: these checks pin down the properties the
// machine relies on, so that a slip in an entry or a row fails here.
#include "machine/wiring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace purple;

namespace {

using Row = std::vector<int>;

// The position is 0-based while the contacts stored in the row are 1-based; the helpers below rely
// on both.
Row sixes_row(int position) {
    return Row(SIXES_WIRING[position], SIXES_WIRING[position] + SIXES_CONTACTS);
}

Row twenties_row(int switch_index, int position) {
    const std::int32_t* row = TWENTIES_WIRING[switch_index][position];
    return Row(row, row + TWENTIES_CONTACTS);
}

// Sorting a copy must give 1, 2, 3 and so on, which rules out a repeated, missing or out-of-range
// contact at once: {1, 1, 3} fails at k = 1, where 2 is expected.
bool is_permutation_of_contacts(const Row& row) {
    Row sorted = row;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t k = 0; k < sorted.size(); ++k)
        if (sorted[k] != static_cast<int>(k) + 1) return false;
    return true;
}

bool is_identity(const Row& row) {
    for (std::size_t k = 0; k < row.size(); ++k)
        if (row[k] != static_cast<int>(k) + 1) return false;
    return true;
}

// Every row of all four tables, named as a user would (switch and 1-based position).
struct NamedRow {
    std::string name;
    Row row;
};

// The sixes rows come first, then the twenties rows by switch and position.
// NoTwentiesRowOccursTwiceWithinOrAcrossTables relies on this order when it drops the sixes rows
// from the front.
std::vector<NamedRow> all_rows() {
    std::vector<NamedRow> rows;
    for (int p = 0; p < SWITCH_POSITIONS; ++p) rows.push_back({"sixes position " + std::to_string(p + 1), sixes_row(p)});
    for (int s = 0; s < TWENTIES_SWITCHES; ++s)
        for (int p = 0; p < SWITCH_POSITIONS; ++p)
            rows.push_back({"switch " + std::to_string(s + 1) + " position " + std::to_string(p + 1), twenties_row(s, p)});
    return rows;
}

// A row with a repeated contact would send two letters to the same output, and enciphering could
// not undo deciphering.
TEST(WiringTables, EveryRowIsAPermutationOfItsContacts) {
    for (const NamedRow& named : all_rows()) EXPECT_TRUE(is_permutation_of_contacts(named.row)) << named.name;
}

TEST(WiringTables, SixesRowsAreNeverIdentityAndOnlyPositions5And8Repeat) {
    const Row repeated = {3, 6, 1, 4, 5, 2};
    EXPECT_EQ(sixes_row(4), repeated);
    EXPECT_EQ(sixes_row(7), repeated);
    for (int a = 0; a < SWITCH_POSITIONS; ++a) {
        EXPECT_FALSE(is_identity(sixes_row(a))) << "sixes position " << a + 1;
        for (int b = a + 1; b < SWITCH_POSITIONS; ++b) {
            // The one equal pair allowed, positions 5 and 8, which were compared with the expected
            // row above. As b is greater than a, it comes up once.
            if (a == 4 && b == 7) continue;
            EXPECT_NE(sixes_row(a), sixes_row(b)) << "sixes positions " << a + 1 << " and " << b + 1;
        }
    }
}

// The comparison works both ways: it fails if another row is the identity, and also if position 20
// of switch 1 is not.
TEST(WiringTables, OnlySwitch1Position20IsIdentity) {
    for (int s = 0; s < TWENTIES_SWITCHES; ++s)
        for (int p = 0; p < SWITCH_POSITIONS; ++p)
            EXPECT_EQ(is_identity(twenties_row(s, p)), s == 0 && p == 19)
                << "switch " << s + 1 << " position " << p + 1;
}

TEST(WiringTables, NoTwentiesRowOccursTwiceWithinOrAcrossTables) {
    std::vector<NamedRow> rows = all_rows();
    // They are shorter than the twenties rows and hold a repeat of their own, at positions 5 and
    // 8.
    rows.erase(rows.begin(), rows.begin() + SWITCH_POSITIONS);  // the sixes rows
    for (std::size_t a = 0; a < rows.size(); ++a)
        for (std::size_t b = a + 1; b < rows.size(); ++b)
            EXPECT_NE(rows[a].row, rows[b].row) << rows[a].name << " and " << rows[b].name;
}

// Single lookups: switch 0 is the sixes switch, 1-3 the twenties switches; positions 1-based.
struct Lookup {
    int table;
    int position;
    int input_contact;
    int output_contact;
};

void PrintTo(const Lookup& c, std::ostream* out) {
    *out << (c.table == 0 ? "sixes" : "switch " + std::to_string(c.table)) << " position " << c.position << " contact "
         << c.input_contact;
}

class WiringLookupTest : public testing::TestWithParam<Lookup> {};

TEST_P(WiringLookupTest, GivesTheOutputContact) {
    const Lookup& c = GetParam();
    // Table and position go from 1-based to the 0-based indices of the lookup functions, while the
    // contact stays 1-based. Table 0 has to be split off first, as it would give switch index -1.
    const int got = c.table == 0 ? sixes_output_contact(c.position - 1, c.input_contact)
                                 : twenties_output_contact(c.table - 1, c.position - 1, c.input_contact);
    EXPECT_EQ(got, c.output_contact);
}

// In the last three entries each output is the next input, so together they trace one letter
// through the twenties switches, from switch 3 to switch 1. A failure among them shows which
// switch's table is wrong.
INSTANTIATE_TEST_SUITE_P(
    KnownEntries, WiringLookupTest,
    testing::Values(
        // Sixes switch at its first and last position.
        Lookup{0, 1, 1, 2}, Lookup{0, 1, 6, 6}, Lookup{0, 25, 1, 5}, Lookup{0, 25, 2, 2}, Lookup{0, 25, 3, 4},
        Lookup{0, 25, 4, 3}, Lookup{0, 25, 5, 6}, Lookup{0, 25, 6, 1},
        // The twenties path at positions 1, 1, 1: contact 1 of switch 3 -> 7 -> 3 -> 14.
        Lookup{3, 1, 1, 7}, Lookup{2, 1, 7, 3}, Lookup{1, 1, 3, 14}));

}  // namespace
