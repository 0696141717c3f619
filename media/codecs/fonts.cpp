/*
 * Turns a line of UTF-8 text into a grid of alpha values plus the runs of covered pixels in each
 * row. A request is looked up among the recently drawn lines first; on a miss the font is opened
 * or reused, SDL_ttf draws the text, and the alpha is copied out and remembered. Font files come
 * from a resolver, by default a fontconfig query, which has to wait for fontconfig's start-up
 * thread. Both caches are plain maps without a lock, so one font service must not be used from two
 * threads at once.
 */
#include "media/codecs/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <map>
#include <thread>
#include <tuple>
#include <utility>

#include "media/codecs/sdl_handles.h"

namespace zensora {
namespace {

// Text is measured in points at the resolution of the old desktop.
constexpr int kDotsPerInch = 96;

// Names fontconfig would map to a font of other metrics, and what to use instead.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> kFamilyAliases{{
    {"MS Sans Serif", "Liberation Sans"},
}};

struct PatternDestroyer {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDestroyer>;

struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

// SDL_ttf counts its initialisations; each font service holds one of them.
class TtfSession {
  public:
    // TTF_Init returns 0 on success. A failed start is remembered so that the destructor does not
    // give back an initialisation that was never counted.
    TtfSession() : ready_(TTF_Init() == 0) {}
    ~TtfSession() {
        if (ready_)
            TTF_Quit();
    }
    // A copy would call TTF_Quit a second time for one TTF_Init.
    TtfSession(const TtfSession&) = delete;
    TtfSession& operator=(const TtfSession&) = delete;
    bool Ready() const { return ready_; }

  private:
    bool ready_;
};

// The comparison is exact and case-sensitive; a name without an alias goes to fontconfig
// unchanged.
std::string FamilyFor(const std::string& name) {
    for (const auto& [alias, family] : kFamilyAliases) {
        if (name == alias)
            return std::string(family);
    }
    return name;
}

// Splits each row into the longest stretches that are either fully opaque or partly covered,
// leaving out empty pixels. The end of a run is exclusive: alphas 0, 255, 255, 128, 0 in row y
// give {y, 1, 3, true} and {y, 3, 4, false}.
std::vector<TextCoverage::Run> RunsOf(const TextCoverage& coverage) {
    std::vector<TextCoverage::Run> runs;
    for (int y = 0; y < coverage.height; ++y) {
        int x = 0;
        while (x < coverage.width) {
            if (coverage.At(x, y) == 0) {
                ++x;
                continue;
            }
            const int begin = x;
            const bool solid = coverage.At(x, y) == 255;
            while (x < coverage.width && coverage.At(x, y) != 0 &&
                   (coverage.At(x, y) == 255) == solid) {
                ++x;
            }
            runs.push_back({y, begin, x, solid});
        }
    }
    return runs;
}

// The coverage of a blended rendering: its alpha channel, whatever colour it was drawn in.
std::shared_ptr<const TextCoverage> CoverageOf(SDL_Surface* rendered) {
    // The conversion fixes the pixel layout: with ARGB8888 the alpha is the top byte of each
    // 32-bit value, which the shift by 24 below relies on.
    SdlSurfacePtr argb(SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb)
        return nullptr;
    auto coverage = std::make_shared<TextCoverage>();
    coverage->width = argb->w;
    coverage->height = argb->h;
    coverage->alpha.resize(static_cast<std::size_t>(argb->w) * argb->h);
    const auto* bytes = static_cast<const std::uint8_t*>(argb->pixels);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are found by the pitch, which counts bytes and may be larger than four times the
        // width; the copy in alpha has no such padding.
        const auto* row = reinterpret_cast<const std::uint32_t*>(bytes + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            coverage->alpha[static_cast<std::size_t>(y) * argb->w + x] =
                static_cast<std::uint8_t>(row[x] >> 24);
        }
    }
    // The runs are worked out from the alpha values, so these must all be in place first.
    coverage->runs = RunsOf(*coverage);
    return coverage;
}

}  // namespace

// Fontconfig answers with its nearest font even when the family is not installed, so a result does
// not prove that the named family exists.
std::optional<std::string> ResolveFontFile(const FontSpec& font) {
    const std::string family = FamilyFor(font.name);
    PatternPtr pattern(FcPatternCreate());
    if (!pattern)
        return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern))
        return std::nullopt;
    // Both substitutions have to be done before FcFontMatch: the first applies the configuration's
    // rules, the second fills in what the pattern still leaves open.
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match)
        return std::nullopt;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    // The path belongs to the matched pattern, so it is copied before that pattern is destroyed on
    // return.
    return std::string(reinterpret_cast<const char*>(file));
}

struct Fonts::Impl {
    using FontKey = std::tuple<std::string, int, bool>;
    using LineKey = std::pair<FontKey, std::string>;
    // The use stamp comes from the counter `uses`; the line with the smallest stamp is the one
    // unused for longest.
    struct CachedLine {
        std::shared_ptr<const TextCoverage> coverage;
        std::uint64_t lastUse = 0;
    };

    explicit Impl(FontResolver resolve) : resolver(std::move(resolve)) {}

    // Lets fontconfig's start-up finish before the first font is looked up.
    void AwaitFontconfig() {
        // After the first join the thread is no longer joinable, so later calls pass straight
        // through.
        if (fontconfigStart.joinable())
            fontconfigStart.join();
    }

    // Opens a font on first use; a font that could not be opened is not tried again.
    TTF_Font* Open(const FontSpec& font) {
        // The key holds the name as asked for, before any alias, so an alias and its target family
        // are two entries.
        const FontKey key{font.name, font.size, font.bold};
        if (const auto found = fonts.find(key); found != fonts.end())
            return found->second.get();
        FontPtr opened;
        if (ttf.Ready() && font.size > 0) {
            AwaitFontconfig();
            if (const auto file = resolver(font)) {
                opened.reset(TTF_OpenFontDPI(file->c_str(), font.size, kDotsPerInch, kDotsPerInch));
            }
        }
        // A failure is stored as a null entry, which the lookup above then finds. Entries are
        // never erased, so the returned pointer stays valid as long as this object.
        return fonts.emplace(key, std::move(opened)).first->second.get();
    }

    std::shared_ptr<const TextCoverage> RenderLine(const FontSpec& font, const std::string& text) {
        TTF_Font* opened = Open(font);
        if (!opened)
            return nullptr;
        const SdlSurfacePtr rendered(
            TTF_RenderUTF8_Blended(opened, text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (!rendered)
            return nullptr;
        return CoverageOf(rendered.get());
    }

    // Makes room before inserting, so the map never holds more than kCachedLines entries. The key
    // must not be present yet, since emplace would keep the old entry; Render calls this only
    // after a failed lookup.
    void Remember(LineKey key, std::shared_ptr<const TextCoverage> coverage) {
        if (lines.size() >= kCachedLines) {
            auto oldest = lines.begin();
            for (auto it = lines.begin(); it != lines.end(); ++it) {
                if (it->second.lastUse < oldest->second.lastUse)
                    oldest = it;
            }
            lines.erase(oldest);
        }
        lines.emplace(std::move(key), CachedLine{std::move(coverage), ++uses});
    }

    TtfSession ttf;  // first member: closed last, after every font
    // Fontconfig reads its configuration and caches in the background, while the program
    // opens its window; nothing else touches fontconfig until this has ended.
    std::jthread fontconfigStart{[] { FcInit(); }};
    FontResolver resolver;
    std::map<FontKey, FontPtr> fonts;  // null where the font could not be opened
    std::map<LineKey, CachedLine> lines;
    std::uint64_t uses = 0;
};

Fonts::Fonts(FontResolver resolver) : impl_(std::make_unique<Impl>(std::move(resolver))) {}

Fonts::~Fonts() = default;

bool Fonts::Available(const FontSpec& font) {
    return impl_->Open(font) != nullptr;
}

// A hit renews the line's stamp, which protects it from being dropped next. The result is shared,
// so a caller may keep it after the line has left the cache.
std::shared_ptr<const TextCoverage> Fonts::Render(const FontSpec& font, std::string_view utf8) {
    if (utf8.empty())
        return nullptr;
    Impl::LineKey key{{font.name, font.size, font.bold}, std::string(utf8)};
    if (const auto found = impl_->lines.find(key); found != impl_->lines.end()) {
        found->second.lastUse = ++impl_->uses;
        return found->second.coverage;
    }
    auto coverage = impl_->RenderLine(font, key.second);
    // Only successes are remembered: a line that failed to render is tried again next time, though
    // a font that failed to open is not.
    if (coverage)
        impl_->Remember(std::move(key), coverage);
    return coverage;
}

}  // namespace zensora
