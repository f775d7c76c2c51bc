#pragma once
// Texts kept with a list of items each (a line's placed glyphs, a label's glyph copies) and a
// little more (`Extra`: a width, the box a label was laid out in), so that drawing one again
// costs one lookup. The room is set aside once: the table, the texts' bytes and the items, in
// arenas; when one fills up, or the table is half used, everything kept is forgotten at once
// and kept afresh as drawn. Nothing reaches the heap after the start.
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

template <class Item, class Extra>
class TextSpans {
public:
    struct Found {
        const Extra* extra = nullptr;  // null: not kept
        std::span<const Item> items;
    };

    // `slots` a power of two.
    TextSpans(std::size_t slots, std::size_t textBytes, std::size_t items)
        : table_(slots), textRoom_(textBytes), itemRoom_(items) {
        text_.reserve(textBytes);
        items_.reserve(items);
    }

    // The text kept under `hash` whose extra `same` accepts.
    template <class Same>
    Found Find(std::uint64_t hash, std::string_view text, Same&& same) const {
        const std::size_t mask = table_.size() - 1;
        for (std::size_t i = Slot(hash) & mask; table_[i].hash != 0; i = (i + 1) & mask) {
            const Entry& e = table_[i];
            if (e.hash == hash && e.length == text.size() && same(e.extra) &&
                std::memcmp(text_.data() + e.text, text.data(), text.size()) == 0)
                return {&e.extra, {items_.data() + e.first, e.count}};
        }
        return {};
    }

    // Keeps `items` for `text` under `hash` (never 0); a text too big for all the room there
    // is is not kept.
    void Keep(std::uint64_t hash, const Extra& extra, std::string_view text,
              std::span<const Item> items) {
        const auto fits = [&] {
            return text_.size() + text.size() <= textRoom_ &&
                   items_.size() + items.size() <= itemRoom_;
        };
        if (used_ * 2 >= table_.size() || !fits()) Forget();
        if (!fits()) return;
        const std::size_t mask = table_.size() - 1;
        std::size_t i = Slot(hash) & mask;
        while (table_[i].hash != 0) i = (i + 1) & mask;
        table_[i] = {hash,
                     extra,
                     std::uint32_t(text_.size()),
                     std::uint32_t(text.size()),
                     std::uint32_t(items_.size()),
                     std::uint32_t(items.size())};
        text_.insert(text_.end(), text.begin(), text.end());
        items_.insert(items_.end(), items.begin(), items.end());
        ++used_;
    }

    void Forget() {
        for (Entry& e : table_) e.hash = 0;
        used_ = 0;
        text_.clear();
        items_.clear();
    }

    std::size_t size() const { return used_; }

private:
    struct Entry {
        std::uint64_t hash = 0;  // 0: empty
        Extra extra{};
        std::uint32_t text = 0, length = 0, first = 0, count = 0;
    };
    // The table's place for a hash: its bits mixed, so hashes differing only high up spread.
    static std::size_t Slot(std::uint64_t h) {
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        return std::size_t(h);
    }

    std::vector<Entry> table_;  // open addressing
    std::size_t used_ = 0;
    std::size_t textRoom_, itemRoom_;
    std::vector<char> text_;
    std::vector<Item> items_;
};

}  // namespace platform
