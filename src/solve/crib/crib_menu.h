// The menu of a crib at a known place: the test that a setting of the switches can have
// enciphered it, and the alphabet places it then forces on the crib's letters.
//
// At crib letter i (message position t) the plaintext letter p and cipher letter c satisfy
// place(p) = P_t(place(c)), P_t being the step table's permutation of the 26 alphabet places
// at t (the sixes places 0-5 among themselves, the twenties places 6-25 among themselves).
// Letters joined by crib pairs form groups; within a group the place of one letter fixes the
// places of all others along the pairs, and two letters of the alphabet never share a place.
// A group whose letters land on places already taken, or whose pairs close a loop that
// disagrees, rules out that place for it; a setting survives when every group enumerated
// finds a place.
//
// A group of a few letters joined without loops fits almost anywhere under every setting:
// enumerating its places multiplies the survivors without ruling anything out. Such groups are
// left open (their letters unplaced); the groups enumerated are the strong ones, those
// expected to leave fewer than MENU_GROUP_OPTIONS places per setting. Placements of fewer
// than menu_limits(n).letters are too alike to rank (six letters all on the sixes places read
// alike under every twenties setting; k placed letters decipher about n (k/26)^2 of the n
// letters, so on 100 letters six decipher about five), so weaker groups follow, strongest
// first, until that many letters are placed or the placements per setting would exceed
// menu_limits(n).options (docs/tuning.md, "Letters the menu places").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace purple {

constexpr int MAX_MENU_LETTERS = 64;        // crib letters the menu uses, from its first
constexpr double MENU_GROUP_OPTIONS = 2.5;  // expected places per setting below which a group is enumerated
constexpr int MENU_MIN_LETTERS = 8;              // letters placed at least, on any length
constexpr double MENU_MAX_OPTIONS = 100;         // placements per setting to place them
constexpr double MENU_DECIPHERED_LETTERS = 14;   // letters a placement should decipher
constexpr double MENU_SHORT_MAX_OPTIONS = 500;   // ... where that takes more than MENU_MIN_LETTERS

struct MenuLimits {
    int letters = MENU_MIN_LETTERS;
    double options = MENU_MAX_OPTIONS;
};

// For a crib in a message of `letters` letters: MENU_MIN_LETTERS from about 148 letters up;
// below, enough that a placement deciphers MENU_DECIPHERED_LETTERS (10 at 100 letters), with up
// to MENU_SHORT_MAX_OPTIONS placements per setting.
MenuLimits menu_limits(int letters);

struct MenuGroup {
    int letters = 0;              // distinct letters
    int pairs = 0;                // crib pairs among them
    bool sixes_possible = false;  // few enough letters for the sixes places
    double expected_options = 0;  // placements per setting a wrong setting leaves, roughly
    int root = 0;                 // letter number whose place is tried first
    // Pairs in the order they are followed from the root: each either places a new letter
    // (new_letter >= 0) from a placed one, or checks a pair between two placed letters.
    struct Step {
        int index = 0;            // crib letter 0..length-1
        bool from_cipher = true;  // the placed letter is the cipher letter (new one: the plaintext letter)
        int new_letter = -1;
    };
    std::vector<Step> steps;
};

struct CribMenu {
    int first = 0;                              // 0-based message position of the crib's first letter
    int length = 0;                             // crib letters used
    std::uint8_t plain[MAX_MENU_LETTERS] = {};  // letter numbers 0-25
    std::uint8_t cipher[MAX_MENU_LETTERS] = {};
    std::vector<MenuGroup> groups;  // strongest first
    int enumerated = 0;             // groups 0..enumerated-1 are placed by the menu
};

// The menu of `text` (letters 'A'..'Z') at 0-based message position `first` of `cipher` (codes
// 'A'..'Z'); the crib must fit in the cipher. Uses at most MAX_MENU_LETTERS crib letters.
CribMenu make_crib_menu(const std::vector<std::uint8_t>& cipher, const std::string& text, int first);

// The 26-place permutations at the crib's letters under one start setting: row i maps a place
// at crib letter i forward (deciphering direction), inverse back.
struct MenuRows {
    std::uint8_t forward[MAX_MENU_LETTERS][ALPHABET_LETTERS];
    std::uint8_t inverse[MAX_MENU_LETTERS][ALPHABET_LETTERS];
};

void compute_menu_rows(const CribMenu& menu, const MachineSettings& settings, MenuRows& rows);

// A placement of the enumerated groups' letters: place of each letter number, -1 when open.
struct MenuPlacement {
    std::int8_t place[ALPHABET_LETTERS];
};

// Every placement of the enumerated groups that agrees with the crib under `rows`, appended to
// `out` in a fixed order (groups in menu order, places of each root in increasing order).
// Stops once `out` holds `limit` placements; returns false then.
bool menu_placements(const CribMenu& menu, const MenuRows& rows, std::vector<MenuPlacement>& out,
                     std::size_t limit = SIZE_MAX);

// Places group g of the menu (any group, enumerated or not) with its root at `root_place`, into
// a placement that does not yet place its letters. False, with `placement` unchanged, when the
// crib contradicts it: a letter on a place already taken, or a loop that disagrees.
bool place_menu_group(const CribMenu& menu, const MenuRows& rows, int g, int root_place, MenuPlacement& placement);

}  // namespace purple
