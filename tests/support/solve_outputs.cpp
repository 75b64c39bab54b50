#include "support/solve_outputs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <utility>

namespace purple {

std::string letters_of(const std::string& text) {
    std::string letters;
    for (char c : text)
        if (std::isalpha(static_cast<unsigned char>(c))) letters += static_cast<char>(std::toupper(c));
    return letters;
}

std::string line_value(const std::string& text, const std::string& label) {
    const std::size_t at = text.find("\n" + label);
    if (at == std::string::npos) return "";
    const std::size_t start = at + 1 + label.size();
    return text.substr(start, text.find('\n', start) - start);
}

std::string plaintext_block(const std::string& solution) {
    const std::size_t at = solution.find("plaintext:\n");
    if (at == std::string::npos) return "";
    return solution.substr(at + 11, solution.find("\nskeleton (", at) - at - 11);
}

std::string page_text(const std::string& page, const std::string& id, const std::string& end) {
    const std::size_t at = page.find("id=\"" + id + "\"");
    if (at == std::string::npos) return "";
    const std::size_t start = page.find('>', at) + 1;
    std::string text;
    bool in_tag = false;
    for (const char c : page.substr(start, page.find(end, start) - start)) {
        if (c == '<') in_tag = true;
        if (!in_tag) text += c;
        if (c == '>') in_tag = false;
    }
    for (const auto& [reference, letter] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"},
                                            {"&amp;", "&"}})
        for (std::size_t found; (found = text.find(reference)) != std::string::npos;)
            text.replace(found, std::string(reference).size(), letter);
    return text;
}

void copy_inputs(const ScratchFolder& folder, const std::filesystem::path& cipher) {
    std::filesystem::copy_file(cipher, folder / cipher.filename().string());
    std::filesystem::copy_file(example_path("sample_english.txt"), folder / "sample_english.txt");
}

void expect_resume_refused_while_changed(const ScratchFolder& folder, const char* name) {
    const std::string text = read_file(folder / name);
    write_file(folder / name, "Q" + text);
    const ProgramResult refused = run_solve({"--resume", "part"}, folder.path, true);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("purple-solve: --resume: the checkpoint in part belongs to other inputs"),
              std::string::npos)
        << refused.output;
    write_file(folder / name, text);
}

void expect_same_files(const ScratchFolder& folder, const char* whole, const char* part) {
    for (const auto& file : std::filesystem::directory_iterator(folder / whole)) {
        const std::string name = file.path().filename().string();
        EXPECT_EQ(read_file(folder / part / name), read_file(file.path())) << name;
    }
}

}  // namespace purple
