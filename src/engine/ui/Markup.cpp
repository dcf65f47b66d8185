/*
 * Turns tagged label text into a flat list of spans. Parse scans the text once, remembers where
 * the current plain run began, and hands runs, breaks and possible tags to a Builder. The Builder
 * holds the open colours and sizes and stamps the innermost of each on the text it gets, so a run
 * has to be handed over before the tag that ends it. PlainText joins the spans of the same parse,
 * so both agree on what counts as a tag.
 */
#include "engine/ui/Markup.h"

#include <cctype>
#include <charconv>

namespace eng {
namespace {

// Strips one matching pair; a lone or mismatched quote stays part of the value.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<Color> ParseHexColor(std::string_view v) {
    v = Unquote(v);
    // Mark-up insists on the '#', unlike the colour parser it hands over to.
    if (v.empty() || v.front() != '#') return std::nullopt;
    return Color::TryFromHex(v);
}

// Turns "150%" into 1.5 and "0%" into 0; a bare "%" is refused.
std::optional<float> ParsePercent(std::string_view v) {
    v = Unquote(v);
    if (v.size() < 2 || v.back() != '%') return std::nullopt;
    v.remove_suffix(1);
    // Digits with an optional fraction; from_chars alone would accept "1e3" or "-5".
    bool seenDot = false;
    for (char c : v) {
        if (c == '.' && !seenDot) { seenDot = true; continue; }
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    }
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // Refuses what passed the loop without being a usable number, such as a lone dot or a value
    // too large for a float.
    if (ec != std::errc{} || ptr != v.data() + v.size()) return std::nullopt;
    return value / 100.0f;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: tolower is undefined for a negative char, which a non-ASCII byte can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Colours and sizes have separate stacks, so tags may cross: closing a colour that was opened
// before a size leaves the size open.
class Builder {
public:
    void Text(std::string_view s) {
        if (s.empty()) return;
        const std::optional<Color> color = colors_.empty() ? std::nullopt : std::optional<Color>(colors_.back());
        const float scale = sizes_.empty() ? 1.0f : sizes_.back();
        // Text with the same look joins the previous span, so an unknown tag inside a sentence
        // does not split it. A break is never joined, which keeps its text empty.
        if (!spans_.empty() && !spans_.back().lineBreak && spans_.back().color == color &&
            spans_.back().sizeScale == scale) {
            spans_.back().text.append(s);
            return;
        }
        spans_.push_back(MarkupSpan{std::string(s), color, scale, false});
    }

    void LineBreak() {
        MarkupSpan br;
        br.lineBreak = true;
        // The break carries the size so an empty line keeps the height of its tag.
        br.sizeScale = sizes_.empty() ? 1.0f : sizes_.back();
        spans_.push_back(std::move(br));
    }

    // Returns false when the tag is not one we understand, so it is shown as text.
    bool Tag(std::string_view body) {
        if (body.empty()) return false;
        if (body.front() == '/') {
            const std::string_view name = body.substr(1);
            if (EqualsIgnoreCase(name, "color")) {
                if (!colors_.empty()) colors_.pop_back();
                return true;
            }
            if (EqualsIgnoreCase(name, "size")) {
                if (!sizes_.empty()) sizes_.pop_back();
                return true;
            }
            return false;
        }
        // The name is everything before the first '=', untrimmed, so a space in front of the '='
        // makes the tag ordinary text.
        const size_t eq = body.find('=');
        if (eq == std::string_view::npos) return false;
        const std::string_view name = body.substr(0, eq);
        const std::string_view value = body.substr(eq + 1);
        if (EqualsIgnoreCase(name, "color")) {
            const auto color = ParseHexColor(value);
            if (!color) return false;
            colors_.push_back(*color);
            return true;
        }
        if (EqualsIgnoreCase(name, "size")) {
            const auto scale = ParsePercent(value);
            if (!scale) return false;
            sizes_.push_back(*scale);
            return true;
        }
        return false;
    }

    // Moves the spans out, so call it once, after the last piece of text.
    std::vector<MarkupSpan> Take() { return std::move(spans_); }

private:
    std::vector<MarkupSpan> spans_;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
};

}  // namespace

std::vector<MarkupSpan> Markup::Parse(std::string_view text) {
    Builder out;
    size_t i = 0;
    size_t runStart = 0;
    // Leaves runStart alone; each caller that goes on scanning moves it, or the same text would
    // come out twice.
    auto flush = [&](size_t end) {
        out.Text(text.substr(runStart, end - runStart));
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            flush(i);
            out.LineBreak();
            runStart = ++i;
            continue;
        }
        // Designer tables write a line break as backslash-n; treat it the same
        // so a text that skipped the loader's unescaping still reads right.
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            flush(i);
            out.LineBreak();
            i += 2;
            runStart = i;
            continue;
        }
        if (c == '<') {
            const size_t close = text.find('>', i + 1);
            const size_t nextOpen = text.find('<', i + 1);
            // A '<' that meets another '<' before any '>' is plain text, so a stray "3 < 5" does
            // not swallow a real tag after it.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)) {
                const std::string_view body = text.substr(i + 1, close - i - 1);
                flush(i);
                if (out.Tag(body)) {
                    i = close + 1;
                    runStart = i;
                    continue;
                }
                // Not a tag: leave it in the run, which restarts at the '<'.
                runStart = i;
            }
        }
        ++i;
    }
    // Tags still open here need no closing; they simply applied up to the end of the text.
    flush(text.size());
    return out.Take();
}

std::string Markup::PlainText(std::string_view text) {
    std::string plain;
    for (const MarkupSpan& span : Parse(text)) {
        if (span.lineBreak)
            plain.push_back('\n');
        else
            plain += span.text;
    }
    return plain;
}

}  // namespace eng
