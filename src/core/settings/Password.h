#pragma once
// The Setup password is kept only as a salted Argon2id digest:
//   "$A2$" + 32 hex digits of salt + 32 hex digits of digest  (68 characters, upper case)
// so that it survives the settings reader's upper-casing and PASSWORD=<digest> stays
// within one 78-character settings line. The password is upper-cased before it is
// digested: the check is blind to case.

#include <string>
#include <string_view>

namespace torvelix {

// The digest form of password (upper-cased first), with a fresh random salt.
std::string DigestPassword(std::string_view password);

// True when value is in the digest form above.
bool IsPasswordDigest(std::string_view value);

// What PASSWORD= of a settings file holds once read: empty stays empty (no password),
// a digest stays as it is, anything else is a password of an earlier version and is
// turned into its digest at once.
std::string PasswordFromSettingsValue(std::string_view value);

// True when typed, upper-cased, gives storedDigest with its salt. The comparison takes
// the same time wherever the digests differ.
bool CheckPassword(std::string_view typed, std::string_view storedDigest);

} // namespace torvelix
