#pragma once
// One font face (a file and a face index) ready to shape and rasterise. Glyphs are shaped and rasterised at a
// fixed base size and scaled when laid out, so one atlas serves every font size. Owned through shared_ptr by
// the FontLibrary and whoever holds it; main thread only.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Font {
  public:
    // Pixel size glyphs are shaped and rasterised at; layouts scale from it.
    static constexpr int BaseSize = 48;

    // Loads a face; null (with a log line) when the file cannot be read as a font.
    static std::shared_ptr<Font> Load(const std::string& path, int faceIndex = 0);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& FamilyName() const { return family; }
    const std::string& Path() const { return path; }
    std::uint32_t Id() const { return id; }
    bool HasGlyph(char32_t codePoint) const;
    // Line metrics at BaseSize, in pixels.
    float Ascender() const { return ascender; }
    float Descender() const { return descender; }  // negative below the baseline
    float LineHeight() const { return lineHeight; }

    // For the shaper and the atlas: FT_Face and hb_font_t, opaque to callers outside engine/text.
    void* FaceHandle() const { return face; }
    void* ShaperHandle() const { return hbFont; }

  private:
    Font() = default;
    std::string path;
    std::string family;
    std::uint32_t id = 0;
    void* face = nullptr;
    void* hbFont = nullptr;
    float ascender = 0, descender = 0, lineHeight = 0;
};

}  // namespace engine
