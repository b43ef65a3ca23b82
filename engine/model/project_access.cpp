/*
 * Keeps one in-memory access block, owner text and password option number, and offers them both as
 * C++ calls and as the exported functions at the end. Setting a password normalises the text,
 * draws a salt, derives a key and then writes marker, salt and key into the block; verifying
 * checks the marker first to choose between deriving the key again and comparing unscrambled text.
 * Permission settings are packed into one word through a table of bit positions. The block can
 * also be replaced as a whole, after which the same calls work on whichever password form it
 * brought.
 */
#include "engine/model/project_access.h"

#include "engine/model/caller_text.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>

namespace rw16 {

namespace {

constexpr size_t kPasswordLength = sizeof(rw::PROJECTACCESSBLOCK::Password);
constexpr size_t kSaltLength = 16;
// The key fills what the salt leaves of the reserved field, so changing either size moves the
// stored layout and existing keys no longer match.
constexpr size_t kKeyLength = sizeof(rw::PROJECTACCESSBLOCK::AccessReserved) - kSaltLength;
// The count is not stored in the block, so a different value here makes passwords hashed earlier
// fail to verify.
constexpr int kHashIterations = 210000;

// `Password` of a block whose password is kept as a hash. Its first byte is
// below 32, which the scrambling never produces for a typed character.
constexpr std::array<uint8_t, kPasswordLength> kHashMarker{
    0x01, 'P', 'B', 'K', 'D', 'F', '2', '-', 'S', 'H', 'A', '5', '1', '2', ' ', ' ', ' ', ' ', ' ', ' '};
// What a get of the password answers when one is set.
constexpr std::string_view kPasswordSetText = "********";

struct AccessState {
    rw::PROJECTACCESSBLOCK block{};
    OwnerInformation owner{};
    int32_t passwordOption = 0;
};

AccessState& state()
{
    // Built on the first call. The owner text starts as zero bytes, which ACCESSOWNERINFORMATION
    // uses to recognise that nothing has filled it yet.
    static AccessState access;
    return access;
}

// Scrambling: each byte XOR a position key in 1..31, so a typed character
// (32 and above) never becomes a byte 0 and the transformation undoes itself.
uint8_t scrambleKey(size_t position) { return static_cast<uint8_t>(1 + (position * 7 + 3) % 31); }

template <size_t N> void storeScrambled(uint8_t (&field)[N], std::string_view text)
{
    rw::le::storeText(field, text, N);
    // The whole field is transformed, padding included. At position 0 the key is 4, so 'A' (65) is
    // stored as 69, and the same XOR in loadScrambled gives 65 back.
    for (size_t i = 0; i < N; ++i) field[i] ^= scrambleKey(i);
}

// The stored text up to the first byte 0, unscrambled and trimmed; empty
// when it holds a character 0.
template <size_t N> std::string loadScrambled(const uint8_t (&field)[N])
{
    std::string text;
    for (size_t i = 0; i < N && field[i] != 0; ++i) text += static_cast<char>(field[i] ^ scrambleKey(i));
    text = rw::le::trim(text);
    return text.find('\0') == std::string::npos ? text : std::string();
}

// The form in which a password is kept: cut to its 20 characters, trimmed,
// upper-cased.
std::string comparablePassword(std::string_view password)
{
    return rw::codepage::toUpper(rw::le::trim(password.substr(0, std::min(password.size(), kPasswordLength))));
}

// An entered password is trimmed before the cut as well, so whatever matched
// the stored text when compared trimmed still matches, and so does the whole
// of a password that was longer than 20 characters.
std::string comparableEntry(std::string_view entered) { return comparablePassword(rw::le::trim(entered)); }

// The marker alone decides how the block is read: all 20 bytes must match before the reserved
// bytes count as salt and key.
bool passwordIsHashed() { return std::memcmp(state().block.Password, kHashMarker.data(), kPasswordLength) == 0; }

std::optional<std::array<uint8_t, kKeyLength>> passwordKey(const std::string& comparable,
                                                          std::span<const uint8_t, kSaltLength> salt)
{
    std::array<uint8_t, kKeyLength> key{};
    // PBKDF2 reports success as 1; on anything else the partly filled key is dropped and the
    // callers see no key.
    if (PKCS5_PBKDF2_HMAC(comparable.data(), static_cast<int>(comparable.size()), salt.data(),
                          static_cast<int>(salt.size()), kHashIterations, EVP_sha512(), static_cast<int>(key.size()),
                          key.data()) != 1)
        return std::nullopt;
    return key;
}

void clearPassword()
{
    // Overwriting the marker ends the hashed state, and blanking the reserved bytes removes the
    // old salt and key with it.
    storeScrambled(state().block.Password, "");
    std::memset(state().block.AccessReserved, ' ', sizeof state().block.AccessReserved);
}

// A permission setting's low bit and whether it takes three values.
struct PermissionBits {
    int32_t bit;
    bool threeWay;
};
// Indexed by setting number, so the order is part of the stored format. A three-way entry also
// owns the next bit: setting 9 uses bits 13 and 14, which is why setting 10 starts at bit 15.
constexpr std::array<PermissionBits, 14> kPermissionBits{{{0, false},
                                                          {1, false},
                                                          {2, true},
                                                          {4, true},
                                                          {6, true},
                                                          {8, true},
                                                          {10, false},
                                                          {11, false},
                                                          {12, false},
                                                          {13, true},
                                                          {15, false},
                                                          {16, false},
                                                          {17, false},
                                                          {18, false}}};
constexpr int32_t kTroubleshootingSetting = 10;

const PermissionBits* permissionBits(int32_t setting)
{
    // An unknown setting gives nullptr, which makes reads answer 0 and writes do nothing.
    return setting >= 0 && setting < static_cast<int32_t>(kPermissionBits.size()) ? &kPermissionBits[setting]
                                                                                   : nullptr;
}

enum PasswordKind : int32_t { kOptionNumber = 0, kPassword = 1, kHint = 2 };
constexpr int32_t kGet = 0;
constexpr int32_t kVerify = 2;

std::string passwordGet(int32_t kind)
{
    switch (kind) {
    case kOptionNumber: return std::to_string(state().passwordOption);
    // The password itself is not handed out; the caller learns just whether one is set.
    case kPassword: return hasProjectPassword() ? std::string(kPasswordSetText) : std::string();
    case kHint: return passwordHint();
    default: return {};
    }
}

void passwordSet(int32_t kind, const std::string& text)
{
    switch (kind) {
    // Text that does not start with a number parses as 0.
    case kOptionNumber: state().passwordOption = rw::roundHalfEven(std::strtod(text.c_str(), nullptr)); break;
    case kPassword: setProjectPassword(text); break;
    case kHint: setPasswordHint(text); break;
    default: break;
    }
}

} // namespace

rw::PROJECTACCESSBLOCK& projectAccessBlock() { return state().block; }
OwnerInformation& ownerInformation() { return state().owner; }

void resetProjectAccess()
{
    // The password option number is not part of the reset and keeps its value.
    clearPassword();
    storeScrambled(state().block.Hint, "");
    state().block.PermissionWord = 0;
    state().owner.fill(' ');
}

int32_t permissionSetting(int32_t setting)
{
    const PermissionBits* bits = permissionBits(setting);
    if (!bits) return 0;
    const int32_t word = state().block.PermissionWord;
    if (!bits->threeWay) return rw::bitSet(word, bits->bit) ? 1 : 0;
    // Three-way values are kept "backwards": 2 in the low bit, 1 in the high.
    if (rw::bitSet(word, bits->bit)) return 2;
    // The low bit was tested first, so a word with both bits set reads as 2, not 1.
    return rw::bitSet(word, bits->bit + 1) ? 1 : 0;
}

void setPermissionSetting(int32_t setting, int32_t value)
{
    const PermissionBits* bits = permissionBits(setting);
    if (!bits) return;
    int32_t& word = state().block.PermissionWord;
    if (!bits->threeWay) {
        CHANGEBIT(word, bits->bit, value);
        return;
    }
    // Both bits are written each time so that no earlier value lingers. For setting 2, value 2
    // sets bit 2 and value 1 sets bit 3; other values clear both.
    CHANGEBIT(word, bits->bit, value == 2 ? 1 : 0);
    CHANGEBIT(word, bits->bit + 1, value == 1 ? 1 : 0);
}

bool troubleshootingAccessMode() { return permissionSetting(kTroubleshootingSetting) != 0; }

bool setProjectPassword(std::string_view password)
{
    const std::string comparable = comparablePassword(password);
    if (comparable.empty()) {
        clearPassword();
        return true;
    }
    // Salt and key are both obtained before the block is touched, so a failure of either returns
    // false and leaves the previous password in force.
    std::array<uint8_t, kSaltLength> salt{};
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) return false;
    const auto key = passwordKey(comparable, salt);
    if (!key) return false;
    auto& block = state().block;
    std::memcpy(block.Password, kHashMarker.data(), kPasswordLength);
    std::memcpy(block.AccessReserved, salt.data(), kSaltLength);
    std::memcpy(block.AccessReserved + kSaltLength, key->data(), kKeyLength);
    return true;
}

bool hasProjectPassword() { return passwordIsHashed() || !loadScrambled(state().block.Password).empty(); }

bool verifyProjectPassword(std::string_view entered)
{
    const std::string comparable = comparableEntry(entered);
    // An unhashed password goes through the same cut, trim and upper-casing as the entry. Where
    // none is stored, both sides are empty and an empty entry matches.
    if (!passwordIsHashed()) return comparable == comparablePassword(loadScrambled(state().block.Password));
    const auto* reserved = reinterpret_cast<const uint8_t*>(state().block.AccessReserved);
    const auto key = passwordKey(comparable, std::span<const uint8_t, kSaltLength>(reserved, kSaltLength));
    // The key was derived with the salt from the block, so equal passwords give equal bytes.
    // CRYPTO_memcmp takes the same time wherever the first difference lies.
    return key && CRYPTO_memcmp(key->data(), reserved + kSaltLength, kKeyLength) == 0;
}

void setPasswordHint(std::string_view hint) { storeScrambled(state().block.Hint, hint); }
std::string passwordHint() { return loadScrambled(state().block.Hint); }

} // namespace rw16

using namespace rw16;

int32_t ACCESSPERMISSIONFLAG(int32_t direction, int32_t setting, int32_t value)
{
    if (direction == 0) return permissionSetting(setting);
    setPermissionSetting(setting, value);
    return 0;
}

char* ACCESSPASSWORD(int32_t direction, int32_t kind, const char* text)
{
    // Direction 0 reads and 2 verifies; any other value falls through to the set at the end, which
    // answers an empty text.
    if (direction == kGet) return newCallerText(passwordGet(kind));
    if (direction == kVerify) {
        if (kind != kPassword) return newCallerText("");
        // The answer is text: "-1" for a match and "0" for none, the way BASIC writes true and
        // false.
        return newCallerText(verifyProjectPassword(callerText(text)) ? "-1" : "0");
    }
    passwordSet(kind, callerText(text));
    return newCallerText("");
}

char* ACCESSOWNERINFORMATION(int32_t direction, const char* text)
{
    OwnerInformation& owner = ownerInformation();
    if (direction != 0) {
        rw::le::storeText(reinterpret_cast<uint8_t*>(owner.data()), callerText(text), owner.size());
        return newCallerText("");
    }
    // Turns the initial zero bytes into blanks, so the full 320 characters returned are not headed
    // by a terminator.
    if (owner[0] == '\0') owner.fill(' ');
    return newCallerText(std::string_view(owner.data(), owner.size()));
}

int32_t GETPROJECTACCESSBLOCK(uint8_t* bytes, int32_t size)
{
    constexpr size_t kSize = sizeof(rw::PROJECTACCESSBLOCK);
    // Returns 0 and writes nothing when the buffer cannot take the whole block; otherwise the
    // return value is the number of bytes written.
    if (bytes == nullptr || size < static_cast<int32_t>(kSize)) return 0;
    const auto encoded = rw::encodeWide(projectAccessBlock());
    std::memcpy(bytes, encoded.data(), kSize);
    return static_cast<int32_t>(kSize);
}

int32_t SETPROJECTACCESSBLOCK(const uint8_t* bytes, int32_t size)
{
    // A negative size has to be refused before the cast, which would turn -1 into a huge span
    // length.
    if (bytes == nullptr || size < 0) return 0;
    // Decoding goes into a local block, so input that fails to decode leaves the current settings
    // unchanged. A hashed password survives the round trip, since marker, salt and key travel
    // inside the block.
    rw::PROJECTACCESSBLOCK block{};
    if (!rw::decodeWide(std::span<const uint8_t>(bytes, static_cast<size_t>(size)), block)) return 0;
    projectAccessBlock() = block;
    return static_cast<int32_t>(sizeof(block));
}
