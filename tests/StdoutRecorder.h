#ifndef FLACORINE_TESTS_STDOUTRECORDER_H
#define FLACORINE_TESTS_STDOUTRECORDER_H

#include <cstddef>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

// While alive, takes the place of std::cout's buffer and records what is
// written and where the stream was flushed, so that a test can check both
// the text and that each line end flushes.
class StdoutRecorder : public std::streambuf {
public:
    StdoutRecorder() : previous_(std::cout.rdbuf(this)) {}
    ~StdoutRecorder() override { std::cout.rdbuf(previous_); }

    StdoutRecorder(const StdoutRecorder&) = delete;
    StdoutRecorder& operator=(const StdoutRecorder&) = delete;
    StdoutRecorder(StdoutRecorder&&) = delete;
    StdoutRecorder& operator=(StdoutRecorder&&) = delete;

    [[nodiscard]] const std::string& text() const { return text_; }
    // Offsets into text() at which a flush happened.
    [[nodiscard]] const std::vector<std::size_t>& flushes() const { return flushes_; }

protected:
    // No put area, so every character comes through here.
    int_type overflow(int_type character) override
    {
        if (!traits_type::eq_int_type(character, traits_type::eof())) {
            text_.push_back(traits_type::to_char_type(character));
        }
        return traits_type::not_eof(character);
    }

    int sync() override
    {
        flushes_.push_back(text_.size());
        return 0;
    }

private:
    std::string text_;
    std::vector<std::size_t> flushes_;
    std::streambuf* previous_;
};

#endif
