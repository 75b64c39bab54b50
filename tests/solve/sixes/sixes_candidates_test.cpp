// The sixes stage's candidates picked from its climbs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include "solve/sixes/sixes_stage.h"

using namespace purple;

namespace {

void set_climb(PositionClimbs& climbs, int retry, const char* sixes, std::int32_t score) {
    std::memcpy(climbs.sixes[retry], sixes, SIXES_LETTERS);
    climbs.score[retry] = score;
}

TEST(SixesCandidatesTest, BestFirstOneForEachLetterSetAndPosition) {
    std::vector<PositionClimbs> climbs(3);
    for (PositionClimbs& position : climbs)
        for (int retry = 0; retry < SIXES_RETRIES; ++retry) set_climb(position, retry, "ABCDEF", 10);
    set_climb(climbs[0], 5, "KEMUBC", 900);
    set_climb(climbs[0], 6, "EKMUBC", 950);  // the same letters at the same position: only the best counts
    set_climb(climbs[2], 1, "KEMUBC", 800);  // the same letters elsewhere: a candidate of its own
    set_climb(climbs[1], 7, "QEMUBC", 850);
    set_climb(climbs[1], 8, "QEMUBC", 850);

    const std::vector<SixesCandidate> picked = pick_sixes_candidates(climbs, 11, 4);
    ASSERT_EQ(picked.size(), 4u);
    const char* letters[] = {"EKMUBC", "QEMUBC", "KEMUBC", "ABCDEF"};
    const int positions[] = {11, 12, 13, 11};
    const std::int32_t scores[] = {950, 850, 800, 10};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(picked[k].sixes), SIXES_LETTERS), letters[k]) << k;
        EXPECT_EQ(picked[k].position, positions[k]) << k;
        EXPECT_EQ(picked[k].score, scores[k]) << k;
    }
}

}  // namespace
