#include "OptionReader.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>

#include "session/Echoed.h"

OptionReader::OptionReader(bool refuseEmpty) : refuseEmptyValues(refuseEmpty), app(std::make_unique<CLI::App>()) {
    app->set_help_flag();  // --help is each program's own option
    app->allow_extras();   // unknown words are kept, to be named in our own message
}

OptionReader::~OptionReader() = default;

void OptionReader::Value(const char* name, ValueHandler handle) {
    app->add_option(name)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    entries.push_back(Entry{name, std::move(handle), nullptr});
}

void OptionReader::Flag(const char* name, bool& given) {
    app->add_flag(name)->disable_flag_override()->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    entries.push_back(Entry{name, nullptr, &given});
}

const OptionReader::Entry* OptionReader::Find(const std::string& name) const {
    for (const Entry& entry : entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

// Two spellings CLI11 reads otherwise than these programs always have: "--flag=VALUE" is bad
// usage whatever the value (CLI11 takes "--flag=true"), and "--name=" gives NAME an empty value
// (CLI11 would take the next word for it).
bool OptionReader::ReadWords(std::vector<std::string>& words, std::string& error) const {
    std::vector<std::string> read;
    for (const std::string& word : words) {
        const size_t equals = word.find('=');
        const Entry* entry = word.rfind("--", 0) == 0 && equals != std::string::npos ? Find(word.substr(0, equals))
                                                                                     : nullptr;
        if (entry != nullptr && !entry->handle) {
            error = entry->name + " takes no value";
            return false;
        }
        if (entry != nullptr && equals + 1 == word.size()) {
            read.push_back(entry->name);
            read.emplace_back();
        } else {
            read.push_back(word);
        }
    }
    words = std::move(read);
    return true;
}

bool OptionReader::Parse(int argc, const char* const* argv, std::string& error) {
    std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
    if (!ReadWords(words, error)) return false;
    std::vector<std::string> backwards(words.rbegin(), words.rend());  // as CLI11 takes them
    try {
        app->parse(backwards);
    } catch (const CLI::ArgumentMismatch&) {
        // CLI11 takes whatever word follows an option for its value: only the last can lack one.
        const Entry* last = Find(words.back());
        error = (last != nullptr ? last->name : words.back()) + " wants a value";
        return false;
    } catch (const CLI::Error& e) {
        error = e.what();
        return false;
    }
    const std::vector<std::string> unknown = app->remaining();
    if (!unknown.empty()) {
        const std::string& word = unknown.front();
        const size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos;
        error = "unknown argument: " + Echoed(word.substr(0, equals));
        return false;
    }
    // Each value to its option, in the order of the words.
    std::map<const CLI::Option*, size_t> taken;
    for (const CLI::Option* option : app->parse_order()) {
        const Entry* entry = Find(option->get_name());
        if (entry == nullptr) continue;
        const std::string value = option->results().at(taken[option]++);
        if (!entry->handle) {
            *entry->given = true;
            continue;
        }
        if (refuseEmptyValues && value.empty()) {
            error = entry->name + " wants a value, not an empty one";
            return false;
        }
        if (!entry->handle(value, error)) return false;
    }
    return true;
}
