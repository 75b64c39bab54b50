/*
 * Slides a crib along the ciphertext under each guess of the sixes letters and ranks the places
 * where it can stand. For each guess it maps letters to sixes places, works out the sixes switch's
 * position at every message letter, and sets the weights of agreement from the message's own
 * letter counts. Each place is then scored letter by letter and kept if its contradictions stay
 * within the limit.
 */
#include "solve/crib/crib_drag.h"

#include <algorithm>
#include <cmath>

#include "machine/machine.h"
#include "machine/wiring.h"

namespace purple {

namespace {


// The sixes position at each of the n letters from 0-based start `start`.
std::vector<int> sixes_positions(int start, int n) {
    // The motion and twenties starts keep their defaults, since the sixes switch steps once per
    // letter whatever they are.
    MachineSettings settings;
    settings.sixes_start = start;
    MachineState state = load_machine_state(settings);
    std::vector<int> positions(static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t) {
        positions[static_cast<std::size_t>(t)] = state.sixes_position;
        step_switches(state);
    }
    return positions;
}

}  // namespace

std::vector<DragPlace> drag_crib(const std::vector<std::uint8_t>& cipher, const std::string& text,
                                 const std::vector<SixesCandidate>& guesses, int most_contradictions) {
    std::vector<DragPlace> places;
    const int n = static_cast<int>(cipher.size());
    const int length = static_cast<int>(text.size());
    // This also ensures n is at least 1 for the division by n below.
    if (length == 0 || length > n) return places;
    for (int g = 0; g < static_cast<int>(guesses.size()); ++g) {
        const SixesCandidate& guess = guesses[static_cast<std::size_t>(g)];
        int place[ALPHABET_LETTERS];
        // -1 marks a twenties letter, so the sign of an entry tells the two sets apart.
        std::fill(place, place + ALPHABET_LETTERS, -1);
        for (int k = 0; k < SIXES_LETTERS; ++k) place[guess.sixes[k] - 'A'] = k;
        const std::vector<int> positions = sixes_positions(guess.position - 1, n);
        int sixes_count = 0;
        for (const std::uint8_t c : cipher) sixes_count += place[c - 'A'] >= 0;
        // The clamp keeps both logarithms finite when none or all of the cipher letters are sixes
        // letters. A share of 0.25 gives about 0.29 for a twenties agreement and 3.18 for a sixes
        // match.
        const double share = std::clamp(static_cast<double>(sixes_count) / n, 0.01, 0.99);
        const double twenties_agree = -std::log(1 - share);
        const double sixes_agree = -std::log(share / SIXES_LETTERS);
        for (int first = 0; first + length <= n; ++first) {
            DragPlace found;
            found.position = first + 1;
            found.candidate = g;
            // Stops once the limit is passed; the weight is then incomplete, but the place is
            // dropped below.
            for (int i = 0; i < length && found.contradictions <= most_contradictions; ++i) {
                const int p = place[text[static_cast<std::size_t>(i)] - 'A'];
                const int c = place[cipher[static_cast<std::size_t>(first + i)] - 'A'];
                // One letter is a sixes letter and the other is not, which the switches cannot
                // produce.
                if ((p < 0) != (c < 0)) {
                    ++found.contradictions;
                    found.weight += DRAG_CONTRADICTION;
                } else if (p < 0) {
                    found.weight += twenties_agree;
                } else if (sixes_output_contact(positions[static_cast<std::size_t>(first + i)], c + 1) - 1 == p) {
                    ++found.sixes_matches;
                    found.weight += sixes_agree;
                } else {
                    ++found.contradictions;
                    found.weight += DRAG_CONTRADICTION;
                }
            }
            if (found.contradictions <= most_contradictions) places.push_back(found);
        }
    }
    // Places were added in guess order, then message order, and the stable sort keeps that order
    // among equal weights.
    std::stable_sort(places.begin(), places.end(),
                     [](const DragPlace& a, const DragPlace& b) { return a.weight > b.weight; });
    return places;
}

int places_of_guess(const std::vector<DragPlace>& places, int candidate) {
    return static_cast<int>(
        std::count_if(places.begin(), places.end(), [&](const DragPlace& p) { return p.candidate == candidate; }));
}

}  // namespace purple
