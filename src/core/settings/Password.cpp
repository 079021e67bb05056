/*
 * Turns a password into a salted text form for the settings and checks typed passwords against it.
 * The stored text is the scheme mark, then the salt and the digest in upper-case hex. The hashing
 * limits and the upper-casing are not stored in it, so changing either makes existing digests stop
 * matching.
 */
#include "settings/Password.h"

#include "util/CText.h"

#include <array>
#include <sodium.h>
#include <stdexcept>

namespace torvelix {

namespace {

constexpr std::string_view kScheme = "$A2$";
constexpr size_t kSaltBytes = crypto_pwhash_SALTBYTES; // 16
constexpr size_t kDigestBytes = 16;
// 4 + 2 x (16 + 16) = 68 characters.
constexpr size_t kDigestTextLength = kScheme.size() + 2 * (kSaltBytes + kDigestBytes);

static_assert(kSaltBytes == 16, "the stored form assumes a 16-byte salt");

void initSodium()
{
    // sodium_init returns 1 when it has already run, so repeated calls are fine and only a
    // negative result is a failure.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

std::string toUpperHex(const unsigned char* bytes, size_t count)
{
    // sodium_bin2hex also writes a closing zero, which needs the extra character and is then
    // removed.
    std::string hex(2 * count + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, count);
    hex.pop_back();
    return UpperCase(hex);
}

bool fromHex(std::string_view hex, unsigned char* bytes, size_t count)
{
    size_t length = 0;
    if (hex.size() != 2 * count)
        return false;
    return sodium_hex2bin(bytes, count, hex.data(), hex.size(), nullptr, &length, nullptr) == 0
        && length == count;
}

// Argon2id, interactive limits: about a tenth of a second, once per check.
bool digest(std::string_view password, const unsigned char* salt, unsigned char* out)
{
    initSodium();
    // Letter case does not count: "Oak1" and "OAK1" give the same digest under one salt.
    const std::string upper = UpperCase(password);
    return crypto_pwhash(out, kDigestBytes, upper.data(), upper.size(), salt,
                         crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                         crypto_pwhash_ALG_ARGON2ID13)
        == 0;
}

} // namespace

std::string DigestPassword(std::string_view password)
{
    initSodium();
    std::array<unsigned char, kSaltBytes> salt{};
    std::array<unsigned char, kDigestBytes> out{};
    // A fresh salt each time makes two digests of one password differ, so compare through
    // CheckPassword, not as texts.
    randombytes_buf(salt.data(), salt.size());
    if (!digest(password, salt.data(), out.data()))
        throw std::runtime_error("out of memory while digesting the password");
    return std::string(kScheme) + toUpperHex(salt.data(), salt.size())
        + toUpperHex(out.data(), out.size());
}

bool IsPasswordDigest(std::string_view value)
{
    if (value.size() != kDigestTextLength || value.substr(0, kScheme.size()) != kScheme)
        return false;
    for (char c : value.substr(kScheme.size())) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

std::string PasswordFromSettingsValue(std::string_view value)
{
    // A value already in digest form is kept, so reading saved settings again does not digest it
    // twice.
    if (value.empty() || IsPasswordDigest(value))
        return std::string(value);
    return DigestPassword(value);
}

bool CheckPassword(std::string_view typed, std::string_view storedDigest)
{
    // An empty stored value fails for every typed password; the caller must handle "no password
    // set" itself.
    if (!IsPasswordDigest(storedDigest))
        return false;
    std::array<unsigned char, kSaltBytes> salt{};
    std::array<unsigned char, kDigestBytes> expected{};
    std::array<unsigned char, kDigestBytes> actual{};
    const std::string_view hex = storedDigest.substr(kScheme.size());
    if (!fromHex(hex.substr(0, 2 * kSaltBytes), salt.data(), salt.size())
        || !fromHex(hex.substr(2 * kSaltBytes), expected.data(), expected.size()))
        return false;
    // Running out of memory counts as a mismatch here, where DigestPassword throws.
    if (!digest(typed, salt.data(), actual.data()))
        return false;
    // Compares in constant time, so the duration does not tell how many bytes matched.
    return sodium_memcmp(actual.data(), expected.data(), kDigestBytes) == 0;
}

} // namespace torvelix
