// The one reader of both programs' command lines (the game's and the headless runner's), built
// on CLI11. Each program names its options and what each does with its value; the reader finds
// them in the words and hands each value to its option in the order the words give them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
}

class OptionReader {
public:
    // Reads VALUE into the program's options; false with `error` set when VALUE will not do.
    using ValueHandler = std::function<bool(const std::string& value, std::string& error)>;

    // With refuseEmptyValues, "--name ''" is bad usage before its handler sees it.
    explicit OptionReader(bool refuseEmptyValues);
    ~OptionReader();
    OptionReader(const OptionReader&) = delete;
    OptionReader& operator=(const OptionReader&) = delete;

    // "--name VALUE" or "--name=VALUE"; given again, the handler runs again.
    void Value(const char* name, ValueHandler handle);
    // "--name" alone; it sets `given`.
    void Flag(const char* name, bool& given);

    // False with `error` set on bad usage (an unknown word, a flag with a value, a value missing or
    // refused); the options then hold what was read before the bad value.
    bool Parse(int argc, const char* const* argv, std::string& error);

private:
    struct Entry {
        std::string name;
        ValueHandler handle;  // empty for a flag
        bool* given = nullptr;
    };

    const Entry* Find(const std::string& name) const;
    bool ReadWords(std::vector<std::string>& words, std::string& error) const;

    bool refuseEmptyValues;
    std::unique_ptr<CLI::App> app;
    std::vector<Entry> entries;
};
