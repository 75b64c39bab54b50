// A whole key and its score as one line of text, as checkpoints carry it (the parts of a key as
// text are the machine's: machine/settings_text.h).
#pragma once

#include <cstdint>
#include <istream>
#include <string>

#include "machine/machine.h"
#include "machine/settings_text.h"
#include "solve/key/key.h"

namespace purple {

// "ALPHABET S,A,B,C MOTION SCORE": a whole key and its score on one line, as checkpoints and
// units of work carry it.
std::string full_key_text(const FullKey& key);

// The next four words of `words` as full_key_text writes them. False for anything else.
bool read_full_key(std::istream& words, FullKey& key);

}  // namespace purple
