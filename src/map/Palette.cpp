/*
 * Picks the colour of a feature and reads colour text. FeatureColour prefers the feature's own
 * colour for the strand and otherwise falls back to KeyColour, which looks the key up in a fixed
 * table and returns one shared colour for any key not in it. ReadColour strips surrounding quotes
 * and spaces, then accepts a hash with three or six hex digits or one of a short list of colour
 * names, and yields no value for anything else.
 */
#include "Palette.h"

#include <cctype>
#include <string>

namespace seqmap {

namespace {

struct Named {
    std::string_view name;
    Rgb colour;
};

int hexDigit(char c)
{
    // Returns the digit's value, accepting either case for a to f, and -1 for anything that is not
    // a hex digit.
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

}  // namespace

Rgb KeyColour(std::string_view key)
{
    static const Named kKeys[] = {
        {"CDS", {0xe6, 0x9f, 0x00}},          {"gene", {0x56, 0xb4, 0xe9}},
        {"promoter", {0x00, 0x9e, 0x73}},     {"terminator", {0xd5, 0x5e, 0x00}},
        {"rep_origin", {0xcc, 0x79, 0xa7}},   {"primer_bind", {0x00, 0x72, 0xb2}},
        {"misc_feature", {0x99, 0x99, 0x66}}, {"mRNA", {0x88, 0xcc, 0xee}},
        {"exon", {0x44, 0xaa, 0x99}},         {"intron", {0xbb, 0xbb, 0xbb}},
        {"RBS", {0x11, 0x77, 0x33}},          {"regulatory", {0x33, 0x99, 0x33}},
        {"tRNA", {0xaa, 0x44, 0x99}},         {"rRNA", {0x88, 0x22, 0x55}},
        {"ncRNA", {0xdd, 0xcc, 0x77}},        {"protein_bind", {0x66, 0x99, 0xcc}},
        {"repeat_region", {0x99, 0x66, 0x33}}, {"mobile_element", {0x66, 0x33, 0x99}},
        {"sig_peptide", {0xee, 0x77, 0x33}},  {"mat_peptide", {0xcc, 0x33, 0x11}},
        {"LTR", {0x77, 0x55, 0x99}},          {"polyA_signal", {0x00, 0x99, 0x99}},
        {"enhancer", {0x33, 0xbb, 0xee}},     {"misc_RNA", {0xcc, 0xbb, 0x44}},
    };
    // Matching here is exact and case-sensitive, unlike ReadColour's names.
    for (const Named& k : kKeys)
        if (k.name == key)
            return k.colour;
    return {0x9a, 0x9a, 0x9a};
}

Rgb FeatureColour(const MapFeature& feature, bool reverse)
{
    const std::optional<Rgb>& own = reverse ? feature.reverseColour : feature.forwardColour;
    return own ? *own : KeyColour(feature.key);
}

std::optional<Rgb> ReadColour(std::string_view text)
{
    // Quotes and spaces are removed from both ends in any mix, so a quoted, padded "#fff" reads
    // like #fff.
    while (!text.empty() && (text.front() == '"' || text.front() == ' '))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == '"' || text.back() == ' '))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
        int d[6];
        // The length is checked before any digit is read, so at most six digits go into d.
        if (text.size() != 3 && text.size() != 6)
            return std::nullopt;
        for (std::size_t i = 0; i < text.size(); ++i)
            if ((d[i] = hexDigit(text[i])) < 0)
                return std::nullopt;
        // The short form repeats each digit: f becomes 15*17 = 255, so #f80 gives 255, 136, 0.
        if (text.size() == 3)
            return Rgb{static_cast<std::uint8_t>(d[0] * 17), static_cast<std::uint8_t>(d[1] * 17),
                       static_cast<std::uint8_t>(d[2] * 17)};
        return Rgb{static_cast<std::uint8_t>(d[0] * 16 + d[1]), static_cast<std::uint8_t>(d[2] * 16 + d[3]),
                   static_cast<std::uint8_t>(d[4] * 16 + d[5])};
    }
    static const Named kNames[] = {
        {"black", {0, 0, 0}},          {"white", {255, 255, 255}},  {"red", {255, 0, 0}},
        {"green", {0, 128, 0}},        {"blue", {0, 0, 255}},       {"cyan", {0, 255, 255}},
        {"magenta", {255, 0, 255}},    {"yellow", {255, 255, 0}},   {"gray", {128, 128, 128}},
        {"grey", {128, 128, 128}},     {"orange", {255, 165, 0}},   {"pink", {255, 192, 203}},
        {"purple", {128, 0, 128}},     {"brown", {165, 42, 42}},    {"violet", {238, 130, 238}},
    };
    // Names match regardless of case, so Grey and GREY both find the table's entry.
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Named& n : kNames)
        if (n.name == lower)
            return n.colour;
    return std::nullopt;
}

}  // namespace seqmap
