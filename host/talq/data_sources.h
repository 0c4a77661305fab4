// The five kinds of repository the session offers, and where their containers are kept: below
// the data folder (the setting "TALQ_DATA", looked up like the product's other settings, by
// default "<user data>/talq"), one folder per kind.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace host::talq {

struct DataSourceKind {
  std::string_view name;
  std::string_view description;
  // The type of a container's top artifact and the argument that names the container; empty
  // for a kind with one repository and no container (QMV).
  std::string_view containerType;
  std::string_view containerArgument;
  // True when the container argument is a file path; otherwise it is a plain name.
  bool containerIsFile;
};

std::span<const DataSourceKind> dataSourceKinds();
// Null for a name that is no kind (compared exactly).
const DataSourceKind *findDataSourceKind(std::string_view name);

// The per-user data folder: USER_DATA in the registry, else in the environment, else the default.
std::string userDataFolder();

// The data folder: the registry, the settings section of the profile file in the user data
// folder, the environment, then the default.
std::string talqDataFolder();

// The file of a container. A file path that is not absolute is taken below the kind's folder;
// a plain name must be a name (no separators, not "." or ".."), else StoreError.
std::string containerFile(const DataSourceKind &kind, std::string_view argument);

} // namespace host::talq
