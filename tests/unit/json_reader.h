// A small JSON reader for the tests of what the page reads: enough to walk the answers
// by key and index, and strict enough that anything a browser's JSON.parse refuses fails
// the test that reads it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace json {

struct Value {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Value> items;
    std::vector<std::pair<std::string, Value>> members;

    // The member of that name; a missing one fails the test and reads as null.
    const Value& operator[](std::string_view key) const {
        for (const auto& [name, value] : members) {
            if (name == key) {
                return value;
            }
        }
        ADD_FAILURE() << "no member " << key;
        static const Value missing;
        return missing;
    }
    const Value& operator[](std::size_t index) const {
        if (index < items.size()) {
            return items[index];
        }
        ADD_FAILURE() << "no item " << index;
        static const Value missing;
        return missing;
    }
    [[nodiscard]] std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& member : members) {
            all.push_back(member.first);
        }
        return all;
    }
    [[nodiscard]] std::vector<std::string> texts() const {
        std::vector<std::string> all;
        for (const Value& item : items) {
            all.push_back(item.text);
        }
        return all;
    }
};

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // The whole text as one value; anything else fails the test.
    Value document() {
        Value value = read();
        skipSpace();
        if (at_ != text_.size()) {
            fail("text after the value");
        }
        return value;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    bool failed_ = false;

    void fail(const char* why) {
        if (!failed_) {
            ADD_FAILURE() << "not JSON: " << why << " at " << at_ << " in " << text_;
        }
        failed_ = true;
        at_ = text_.size();
    }
    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    void skipSpace() {
        while (peek() == ' ' || peek() == '\n' || peek() == '\t' || peek() == '\r') {
            ++at_;
        }
    }
    void expect(char c) {
        skipSpace();
        if (peek() != c) {
            fail("unexpected character");
            return;
        }
        ++at_;
    }
    bool literal(std::string_view word) {
        if (text_.substr(at_).starts_with(word)) {
            at_ += word.size();
            return true;
        }
        return false;
    }

    std::string string() {
        expect('"');
        std::string out;
        while (!failed_ && peek() != '"') {
            const char c = peek();
            if (c == '\0' || static_cast<unsigned char>(c) < 0x20) {
                fail("unescaped control character or end in a string");
                break;
            }
            ++at_;
            if (c != '\\') {
                out += c;
                continue;
            }
            const char escaped = peek();
            ++at_;
            if (escaped == 'u') {
                const std::string hex(text_.substr(at_, 4));
                at_ += 4;
                const auto code = std::stoul(hex, nullptr, 16);
                if (code >= 0x80) {
                    fail("a \\u escape beyond ASCII, which the program never writes");
                }
                out += static_cast<char>(code);
            } else if (escaped == '"' || escaped == '\\' || escaped == '/') {
                out += escaped;
            } else {
                fail("unknown escape");
            }
        }
        expect('"');
        return out;
    }

    Value read() {
        skipSpace();
        Value value;
        const char c = peek();
        if (c == '{') {
            value.kind = Value::Kind::Object;
            ++at_;
            skipSpace();
            while (!failed_ && peek() != '}') {
                if (!value.members.empty()) {
                    expect(',');
                }
                std::string name = string();
                expect(':');
                value.members.emplace_back(std::move(name), read());
                skipSpace();
            }
            expect('}');
        } else if (c == '[') {
            value.kind = Value::Kind::Array;
            ++at_;
            skipSpace();
            while (!failed_ && peek() != ']') {
                if (!value.items.empty()) {
                    expect(',');
                }
                value.items.push_back(read());
                skipSpace();
            }
            expect(']');
        } else if (c == '"') {
            value.kind = Value::Kind::String;
            value.text = string();
        } else if (literal("true")) {
            value.kind = Value::Kind::Bool;
            value.boolean = true;
        } else if (literal("false")) {
            value.kind = Value::Kind::Bool;
        } else if (literal("null")) {
            value.kind = Value::Kind::Null;
        } else {
            std::size_t used = 0;
            try {
                value.number = std::stod(std::string(text_.substr(at_)), &used);
            } catch (...) {
                used = 0;
            }
            if (used == 0) {
                fail("no value");
            }
            value.kind = Value::Kind::Number;
            at_ += used;
        }
        return value;
    }
};

inline Value parse(std::string_view text) {
    return Reader(text).document();
}

}  // namespace json
