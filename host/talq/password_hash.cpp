#include "host/talq/password_hash.h"

#include "host/talq/sqlite_statement.h"

#include <sodium.h>

namespace host::talq {

namespace {

void startSodium() {
  static const bool started = sodium_init() >= 0;
  if (!started)
    throw StoreError("The password library cannot be started.");
}

} // namespace

std::string hashPassword(std::string_view password) {
  startSodium();
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw StoreError("The password cannot be hashed: out of memory.");
  return hash;
}

bool passwordMatches(std::string_view hash, std::string_view password) {
  startSodium();
  // The hash string must be terminated for libsodium; a stored string longer than the format
  // allows is no hash of ours.
  if (hash.size() >= crypto_pwhash_STRBYTES)
    return false;
  char stored[crypto_pwhash_STRBYTES] = {};
  hash.copy(stored, hash.size());
  return crypto_pwhash_str_verify(stored, password.data(), password.size()) == 0;
}

} // namespace host::talq
