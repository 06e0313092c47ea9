/*
 * Turns rich text into positioned atlas glyphs. A Layouter first analyses each paragraph at the
 * base size: font per character, script, bidi level and advance. Layout can then run for several
 * font sizes on that one analysis; it breaks lines from the stored advances, aligns them, and
 * shapes each line's runs again to emit glyphs. LayoutText picks the size, by search when autoSize
 * is on.
 */
#include "engine/text/TextLayout.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

#include "engine/text/Font.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\u00A0';
}

// Text in these ranges is written without spaces, so a line may break on either side of such a
// character.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// True for characters that attach to the one before: combining marks, the zero-width non-joiner
// and joiner, and variation selectors. They must keep the font of their base and must not begin a
// line.
bool JoinsPrevious(char32_t c) {
    hb_unicode_general_category_t cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || c == 0x200C || c == 0x200D ||
           (c >= 0xFE00 && c <= 0xFE0F);
}

// One paragraph (no line feeds) analysed once: fonts, scripts, bidi levels and per-character advances.
struct Paragraph {
    size_t start = 0;  // index of its first code point in the whole text
    std::u32string text;
    // This and the vectors below have one entry per code point of text.
    std::vector<int> font;  // index into the font list
    std::vector<hb_script_t> script;
    std::vector<FriBidiLevel> level;
    // Advances are summed on the first character of a cluster. For a ligature of two characters
    // the first holds the full width and the second 0.
    std::vector<float> advance;  // at base size
};

// A half-open stretch with one font, one script and one level, because a HarfBuzz call shapes with
// a single font, script and direction.
struct Run {
    size_t begin, end;  // in paragraph indices
    int font;
    hb_script_t script;
    FriBidiLevel level;
};

class Layouter {
  public:
    Layouter(const RichText& rt, const TextLayoutSettings& s) : rich(rt), settings(s) {
        // Index 0 is the primary font. It sets the line metrics and is used for characters that no
        // font covers. It may be null, which HasFont reports; Layout must not be called then.
        fonts.push_back(s.font ? s.font : FontLibrary::DefaultFont());
        for (const auto& f : FontLibrary::Fallbacks())
            if (f && f != fonts.front()) fonts.push_back(f);
        buffer = hb_buffer_create();
        size_t begin = 0;
        // Runs one step past the end to close the last paragraph. "a\n" gives two paragraphs, the
        // second empty, and an empty text still gives one.
        for (size_t i = 0; i <= rt.text.size(); ++i)
            if (i == rt.text.size() || rt.text[i] == U'\n') {
                paragraphs.push_back(Analyse(begin, i));
                begin = i + 1;
            }
    }
    ~Layouter() { hb_buffer_destroy(buffer); }
    Layouter(const Layouter&) = delete;
    Layouter& operator=(const Layouter&) = delete;

    bool HasFont() const { return fonts.front() != nullptr; }

    // Lays the analysed paragraphs out at one size without changing them, so it can be called
    // repeatedly. Needs HasFont() to be true.
    TextLayoutResult Layout(float fontSize) {
        TextLayoutResult out;
        out.fontSize = fontSize;
        const float scale = fontSize / static_cast<float>(Font::BaseSize);
        out.spreadPixels = GlyphAtlas::Spread() * scale;
        const Font& primary = *fonts.front();
        const float lineHeight = primary.LineHeight() * scale + settings.lineSpacing;
        // Breaking compares against base-size advances, so the box is converted rather than the
        // advances: a 200 pixel box at font size 24 has scale 0.5 and allows 400 base units. 0
        // means no wrapping.
        const float maxWidth =
            settings.wrap && settings.box.x > 0 ? settings.box.x / scale : 0;  // base units

        struct Line {
            size_t paragraph, begin, end;
            float width;
        };
        std::vector<Line> lines;
        for (size_t p = 0; p < paragraphs.size(); ++p)
            BreakLines(p, maxWidth, [&](size_t b, size_t e, float w) { lines.push_back({p, b, e, w}); });

        // All lines must be known before the first is placed, since vertical alignment depends on
        // their total height.
        float totalHeight = lineHeight * static_cast<float>(lines.size());
        float y0 = 0;
        // Text taller than the box gets a negative start and overhangs equally at top and bottom:
        // box 100, text 140 gives -20.
        if (settings.box.y > 0 && settings.alignV == TextAlignV::Middle)
            y0 = (settings.box.y - totalHeight) / 2;
        if (settings.box.y > 0 && settings.alignV == TextAlignV::Bottom) y0 = settings.box.y - totalHeight;
        float widest = 0;
        for (size_t l = 0; l < lines.size(); ++l) {
            const Line& line = lines[l];
            float width = line.width * scale;
            widest = std::max(widest, width);
            float x0 = 0;
            // With a box width of 0 this centres the line on x = 0, and Right makes it end there.
            if (settings.alignH == TextAlignH::Center) x0 = (settings.box.x - width) / 2;
            if (settings.alignH == TextAlignH::Right) x0 = settings.box.x - width;
            float baseline = y0 + static_cast<float>(l) * lineHeight + primary.Ascender() * scale;
            EmitLine(paragraphs[line.paragraph], line.begin, line.end, x0, baseline, scale, out);
        }
        out.size = {widest, totalHeight};
        out.lineCount = static_cast<int>(lines.size());
        return out;
    }

  private:
    // Works on code points begin to end of the whole text. The order of steps matters: fonts,
    // scripts and levels have to be final before Runs groups by them, and the shaped runs then
    // supply the advances.
    Paragraph Analyse(size_t begin, size_t end) {
        Paragraph p;
        p.start = begin;
        p.text = rich.text.substr(begin, end - begin);
        const size_t n = p.text.size();
        p.font.assign(n, 0);
        p.script.assign(n, HB_SCRIPT_COMMON);
        p.level.assign(n, 0);
        p.advance.assign(n, 0);
        if (n == 0 || !HasFont()) return p;

        for (size_t i = 0; i < n; ++i) {
            char32_t c = p.text[i];
            // Marks stay with their base's font so that they shape together. A space keeps the
            // previous font when it can, which avoids cutting a run between words.
            if (i > 0 && (JoinsPrevious(c) ||
                          (IsSpace(c) && fonts[static_cast<size_t>(p.font[i - 1])]->HasGlyph(c)))) {
                p.font[i] = p.font[i - 1];
                continue;
            }
            // The first font in list order that has the glyph wins; with none, font 0 remains and
            // shaping yields glyph 0.
            p.font[i] = 0;
            for (size_t f = 0; f < fonts.size(); ++f)
                if (fonts[f]->HasGlyph(c)) {
                    p.font[i] = static_cast<int>(f);
                    break;
                }
        }
        // Common characters (digits, punctuation) take the script of their neighbours.
        hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
        // The forward pass hands each neutral character the script before it. Only neutrals at the
        // very start are left as Common.
        hb_script_t last = HB_SCRIPT_COMMON;
        for (size_t i = 0; i < n; ++i) {
            hb_script_t s = hb_unicode_script(uf, p.text[i]);
            if (s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN) s = last;
            p.script[i] = last = s;
        }
        // The backward pass gives those leading neutrals the script that follows: in "12 abc" the
        // digits and the space become Latin. Text with no script of its own stays Common.
        for (size_t i = n; i-- > 0;) {
            if (p.script[i] != HB_SCRIPT_COMMON)
                last = p.script[i];
            else
                p.script[i] = last;
        }

        std::vector<FriBidiCharType> types(n);
        std::vector<FriBidiBracketType> brackets(n);
        const auto* chars = reinterpret_cast<const FriBidiChar*>(p.text.data());
        fribidi_get_bidi_types(chars, static_cast<FriBidiStrIndex>(n), types.data());
        fribidi_get_bracket_types(chars, static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
        // A neutral base lets FriBidi take the paragraph's direction from its first strongly
        // directional character.
        FriBidiParType base = FRIBIDI_PAR_ON;
        if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(),
                                                static_cast<FriBidiStrIndex>(n), &base, p.level.data()) == 0)
            std::fill(p.level.begin(), p.level.end(), 0);  // out of memory: lay out left to right

        for (const Run& run : Runs(p, 0, n)) {
            Shape(p, run);
            unsigned count = 0;
            hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
            for (unsigned g = 0; g < count; ++g)
                p.advance[info[g].cluster] += static_cast<float>(pos[g].x_advance) / 64.0f;
        }
        return p;
    }

    // Groups neighbouring characters of equal font, script and level, in logical order. An empty
    // range gives no runs.
    std::vector<Run> Runs(const Paragraph& p, size_t begin, size_t end) const {
        std::vector<Run> runs;
        for (size_t i = begin; i < end; ++i) {
            if (!runs.empty() && runs.back().font == p.font[i] && runs.back().script == p.script[i] &&
                runs.back().level == p.level[i]) {
                runs.back().end = i + 1;
            } else {
                runs.push_back({i, i + 1, p.font[i], p.script[i], p.level[i]});
            }
        }
        return runs;
    }

    // Leaves the result in the shared buffer, so callers must read it before the next call.
    void Shape(const Paragraph& p, const Run& run) {
        hb_buffer_clear_contents(buffer);
        // The whole paragraph is passed with the run as a window into it. HarfBuzz then sees the
        // neighbouring characters, which Arabic joining needs, and cluster values index the
        // paragraph instead of the run.
        hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(p.text.data()),
                            static_cast<int>(p.text.size()), static_cast<unsigned>(run.begin),
                            static_cast<int>(run.end - run.begin));
        // Odd bidi levels run right to left.
        hb_buffer_set_direction(buffer, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, run.script);
        hb_buffer_set_language(buffer, hb_language_get_default());
        hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
        hb_shape(static_cast<hb_font_t*>(fonts[static_cast<size_t>(run.font)]->ShaperHandle()), buffer,
                 nullptr, 0);
    }

    // Greedy line breaking: emit receives the start, end and visible width of each line, in
    // paragraph indices and base units. An empty paragraph still emits one empty line, which keeps
    // blank lines in the text.
    template <typename Emit>
    void BreakLines(size_t pi, float maxWidth, Emit emit) {
        const Paragraph& p = paragraphs[pi];
        const size_t n = p.text.size();
        auto canBreakBefore = [&](size_t j) {
            return j > 0 && j < n && !JoinsPrevious(p.text[j]) &&
                   (IsSpace(p.text[j - 1]) || IsCjk(p.text[j - 1]) || IsCjk(p.text[j]));
        };
        // Trailing spaces do not count, so they affect neither alignment nor the measured size.
        auto visibleWidth = [&](size_t b, size_t e) {
            while (e > b && IsSpace(p.text[e - 1])) --e;
            float w = 0;
            for (size_t k = b; k < e; ++k) w += p.advance[k];
            return w;
        };
        size_t lineStart = 0, lastBreak = 0;
        float width = 0;
        for (size_t i = 0; i < n; ++i) {
            if (canBreakBefore(i)) lastBreak = i;
            // Spaces never trigger a break. With letters 10 wide, spaces 5 and a limit of 50, "ab
            // cd ef" reaches 50 before the 'e'; 60 would be too wide, so the line ends at index 6
            // with a visible width of 45. The i > lineStart test gives each line at least one
            // character.
            if (maxWidth > 0 && i > lineStart && !IsSpace(p.text[i]) && width + p.advance[i] > maxWidth) {
                // Without a break opportunity on this line, the word is cut at the current
                // character.
                size_t end = lastBreak > lineStart ? lastBreak : i;
                while (end > lineStart + 1 && JoinsPrevious(p.text[end])) --end;  // never split a cluster
                emit(lineStart, end, visibleWidth(lineStart, end));
                lineStart = end;
                while (lineStart < n && IsSpace(p.text[lineStart])) ++lineStart;
                // The new line starts after the skipped spaces, and the width of what was already
                // passed, up to i, is added up again.
                lastBreak = lineStart;
                width = 0;
                for (size_t k = lineStart; k < i; ++k) width += p.advance[k];
            }
            width += p.advance[i];
        }
        emit(lineStart, n, visibleWidth(lineStart, n));
    }

    // Places one line's glyphs from x0 along the baseline. Runs come in logical order, are put in
    // visual order, and are then shaped one by one while the pen moves right.
    void EmitLine(const Paragraph& p, size_t begin, size_t end, float x0, float baseline, float scale,
                  TextLayoutResult& out) {
        while (end > begin && IsSpace(p.text[end - 1])) --end;
        std::vector<Run> runs = Runs(p, begin, end);
        if (runs.empty()) return;
        // Visual order of the runs: reverse every stretch at each odd-or-higher level, highest first.
        int maxLevel = 0, minOdd = 127;
        for (const Run& r : runs) {
            maxLevel = std::max(maxLevel, static_cast<int>(r.level));
            if (r.level & 1) minOdd = std::min(minOdd, static_cast<int>(r.level));
        }
        // Runs A to E with levels 0, 1, 2, 1, 0: level 2 reverses C alone, level 1 reverses B to
        // D, giving A D C B E. With no odd level minOdd stays 127 and the loop does not run.
        for (int lvl = maxLevel; lvl >= minOdd && lvl > 0; --lvl)
            for (size_t i = 0; i < runs.size();) {
                if (runs[i].level < lvl) {
                    ++i;
                    continue;
                }
                size_t j = i;
                while (j < runs.size() && runs[j].level >= lvl) ++j;
                std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
                i = j;
            }
        float pen = 0;
        // Right-to-left runs need no special case, because HarfBuzz returns glyphs in visual
        // order.
        for (const Run& run : runs) {
            Shape(p, run);
            const Font& font = *fonts[static_cast<size_t>(run.font)];
            unsigned count = 0;
            hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
            for (unsigned g = 0; g < count; ++g) {
                // From paragraph index to index in the whole text, which rich.text and rich.color
                // share.
                size_t charIndex = p.start + info[g].cluster;
                char32_t c = rich.text[charIndex];
                if (info[g].codepoint == 0 && !IsSpace(c)) ++out.missingGlyphs;
                float gx = pen + static_cast<float>(pos[g].x_offset) / 64.0f;
                float gy = -static_cast<float>(pos[g].y_offset) / 64.0f;
                pen += static_cast<float>(pos[g].x_advance) / 64.0f;
                // The pen has already moved on, so a missing glyph leaves a gap of its advance.
                // Empty atlas glyphs such as spaces behave the same way below.
                if (info[g].codepoint == 0) continue;
                const AtlasGlyph& a = GlyphAtlas::Shared().Get(font, info[g].codepoint);
                if (a.page < 0) continue;
                TextGlyph tg;
                // Pen and atlas offsets are in base-size pixels and get scaled here; x0 and
                // baseline are already in final pixels.
                tg.min = {x0 + (gx + a.offset.x) * scale, baseline + (gy + a.offset.y) * scale};
                tg.max = {tg.min.x + a.size.x * scale, tg.min.y + a.size.y * scale};
                tg.uvMin = a.uvMin;
                tg.uvMax = a.uvMax;
                tg.page = a.page;
                const auto& tag = rich.color[charIndex];
                tg.color = tag ? *tag : settings.color;
                tg.charIndex = static_cast<int>(charIndex);
                out.glyphs.push_back(tg);
            }
        }
    }

    // Both are references, so the text and the settings must outlive the Layouter.
    const RichText& rich;
    const TextLayoutSettings& settings;
    std::vector<std::shared_ptr<Font>> fonts;
    std::vector<Paragraph> paragraphs;
    hb_buffer_t* buffer = nullptr;
};

// A box side of 0 or less sets no limit. The half pixel of tolerance absorbs rounding.
bool Fits(const TextLayoutResult& r, const TextLayoutSettings& s) {
    return (s.box.y <= 0 || r.size.y <= s.box.y + 0.5f) && (s.box.x <= 0 || r.size.x <= s.box.x + 0.5f);
}

}  // namespace

TextLayoutResult LayoutText(const RichText& text, const TextLayoutSettings& settings) {
    Layouter layouter(text, settings);
    if (!layouter.HasFont()) {
        TextLayoutResult none;
        // With no font at all, each code point is reported as missing and no glyphs are returned.
        none.missingGlyphs = static_cast<int>(text.text.size());
        return none;
    }
    if (!settings.autoSize) return layouter.Layout(settings.fontSize);
    // Shrinking can only help: search the largest size that fits.
    TextLayoutResult best = layouter.Layout(settings.maxSize);
    if (Fits(best, settings)) return best;
    float lo = settings.minSize, hi = settings.maxSize;
    // The smallest size is the answer when nothing larger fits, even if it overflows the box
    // itself.
    best = layouter.Layout(lo);
    // Keeps lo as the largest size known to fit, or the minimum. From 10 to 40 the gap shrinks 30,
    // 15, 7.5 and so on, and ends below 0.5 after six layouts; the limit of 8 bounds the work for
    // wide ranges.
    for (int i = 0; i < 8 && hi - lo > 0.5f; ++i) {
        float mid = (lo + hi) / 2;
        TextLayoutResult r = layouter.Layout(mid);
        if (Fits(r, settings)) {
            best = std::move(r);
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return best;
}

}  // namespace engine
