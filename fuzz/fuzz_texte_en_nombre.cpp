// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer: the reading of the entry field never crashes, reads every number it accepts as the
// C library does, and refuses the others with the exact message.
//
// The first byte picks the decimal separator ('.' a point, ',' a comma, anything else U+066B),
// the rest is the text.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "oracle_lecture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    if (taille == 0) {
        return 0;
    }
    const std::string_view separateur = donnees[0] == '.' ? "." : donnees[0] == ',' ? "," : "\xd9\xab";
    const std::string_view texte(reinterpret_cast<const char*>(donnees + 1), taille - 1);

    const oracle::Issue lu = oracle::lecture(texte, separateur);
    // The message holds the whole text, nul characters included.
    if (const std::string* message = std::get_if<std::string>(&lu);
        message != nullptr && *message == oracle::pasUnNombre(texte)) {
        return 0;
    }
    const oracle::Issue attendu = oracle::attendu(texte, separateur);
    if (!oracle::memeIssue(lu, attendu)) {
        std::fprintf(stderr, "'%s' read as %s instead of %s\n", std::string(texte).c_str(), oracle::enClair(lu).c_str(),
                     oracle::enClair(attendu).c_str());
        std::abort();
    }
    return 0;
}
