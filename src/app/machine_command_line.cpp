/*
 * Runs purple-machine from arguments to exit status: options, then key, then input letters, then
 * the machine, then formatted output. Each stage that can fail puts its message in one shared
 * error string, which goes out through fail. The key is built before the input is opened, so a bad
 * key is reported without waiting on standard input.
 */
#include "app/machine_command_line.h"

#include <string>

#include "app/machine_options.h"
#include "app/version.h"
#include "app/machine_text.h"
#include "stats/input_file.h"

namespace purple {

namespace {

bool read_input_letters(const MachineOptions& options, std::string& letters, std::string& error) {
    const bool from_stdin = !options.input_given || options.input_path == "-";
    std::FILE* input = from_stdin ? stdin : open_input_file(options.input_path.c_str());
    if (!input) {
        error = "cannot read input file '" + options.input_path + "'";
        return false;
    }
    // Reading ends the same way at end of file and on an error, so the stream's error flag is
    // tested afterwards, and before fclose makes the stream unusable.
    letters = read_letters(input, options.decipher);
    const bool read_ok = !std::ferror(input);
    if (!from_stdin) std::fclose(input);
    if (!read_ok) error = from_stdin ? "cannot read standard input" : "cannot read input file '" + options.input_path + "'";
    return read_ok;
}

// Gives one output letter for each input letter; the result is sized beforehand because the
// machine writes through a raw pointer into it.
std::string run_machine(const MachineKey& key, bool decipher, const std::string& letters) {
    const std::uint8_t* in = reinterpret_cast<const std::uint8_t*>(letters.data());
    std::string result(letters.size(), ' ');
    std::uint8_t* out = reinterpret_cast<std::uint8_t*>(result.data());
    const int n = static_cast<int>(letters.size());
    if (decipher) decipher_text(key.settings, key.letters, in, n, out);
    else encipher_text(key.settings, key.letters, in, n, out);
    return result;
}

// Returns the exit status 1 so that a caller can report and leave in one statement.
int fail(std::FILE* err, const std::string& message) {
    std::fprintf(err, "purple-machine: %s\n", message.c_str());
    return 1;
}

}  // namespace

int run_machine_command_line(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    MachineOptions options;
    MachineKey key;
    std::string letters;
    std::string error;
    if (!parse_machine_options(argc, argv, options, error)) return fail(err, error);
    if (options.help) {
        std::fputs(machine_help_text(), out);
        return 0;
    }
    if (options.version) {
        std::fputs(version_line("purple-machine").c_str(), out);
        return 0;
    }
    if (!build_machine_key(options, key, error)) return fail(err, error);
    if (!read_input_letters(options, letters, error)) return fail(err, error);

    const std::string text = format_letters(run_machine(key, options.decipher, letters), options.one_line);
    // Output is buffered, so a full disk may show only at the flush; both results are needed to
    // know that the text was written.
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0)
        return fail(err, "cannot write the result");
    return 0;
}

}  // namespace purple
