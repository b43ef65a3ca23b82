// The manifest text reader, plain C++ (a fuzz target builds it alone).
#include "app/help/file_manifest.h"

#include "shared/le_codec.h"

#include <charconv>
#include <utility>

namespace relaywright {

namespace {

constexpr int32_t kInputPastEnd = 62;

// The delimited items of the text in order: a quoted item runs to its
// closing quote, an unquoted one to the next comma or line end (trimmed).
class ItemReader {
public:
    explicit ItemReader(std::string_view text) : text_(text) {}

    std::optional<std::string> next()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
        if (pos_ >= text_.size()) {
            // A comma at the very end leaves one empty item after it.
            if (!std::exchange(afterComma_, false)) return std::nullopt;
            return std::string();
        }
        std::string item;
        if (text_[pos_] == '"') {
            const size_t close = text_.find('"', pos_ + 1);
            const size_t end = close == std::string_view::npos ? text_.size() : close;
            item = text_.substr(pos_ + 1, end - pos_ - 1);
            pos_ = end == text_.size() ? end : end + 1;
            skipTo(",\r\n");
        } else {
            const size_t end = std::min(text_.find_first_of(",\r\n", pos_), text_.size());
            item = rw::le::trim(text_.substr(pos_, end - pos_));
            pos_ = end;
        }
        skipSeparator();
        return item;
    }

private:
    void skipTo(std::string_view separators)
    {
        pos_ = std::min(text_.find_first_of(separators, pos_), text_.size());
    }
    void skipSeparator()
    {
        afterComma_ = pos_ < text_.size() && text_[pos_] == ',';
        if (afterComma_) ++pos_;
        else if (pos_ < text_.size() && text_[pos_] == '\r') pos_ += pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n' ? 2 : 1;
        else if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    }

    std::string_view text_;
    size_t pos_ = 0;
    bool afterComma_ = false;
};

int32_t wholeNumber(const std::string& text)
{
    double value = 0;
    const std::string trimmed = rw::le::trim(text);
    std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (!(value > -2147483648.5 && value < 2147483647.5)) return 0;
    return static_cast<int32_t>(value < 0 ? value - 0.5 : value + 0.5);
}

} // namespace

ErrorInfo parseManifestText(std::string_view text, std::vector<ManifestEntry>& entries)
{
    std::vector<ManifestEntry> read(1);
    // Blank lines at the end start no record.
    const size_t end = text.find_last_not_of(" \t\r\n");
    ItemReader items(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
    while (std::optional<std::string> folder = items.next()) {
        std::string fields[5];
        for (std::string& field : fields) {
            std::optional<std::string> item = items.next();
            if (!item) {
                entries.assign(1, {});
                return {kInputPastEnd, "Input past end of file"};
            }
            field = std::move(*item);
        }
        read.push_back({fields[0], wholeNumber(fields[1]), fields[2], std::move(*folder), wholeNumber(fields[3]),
                        fields[4]});
    }
    entries = std::move(read);
    return {};
}

} // namespace relaywright
