// Salted password hashes for repository logins (Argon2id through libsodium): only the hash
// string is ever stored, and checking a password compares in constant time.
#pragma once

#include <string>
#include <string_view>

namespace host::talq {

// A new hash string with a fresh random salt; raises StoreError when libsodium fails.
std::string hashPassword(std::string_view password);
// True when the password is the one the hash string was made from.
bool passwordMatches(std::string_view hash, std::string_view password);

} // namespace host::talq
