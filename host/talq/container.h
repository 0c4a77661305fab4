// A repository container as the server holds it while anything uses it: the open store, the
// login admitted to it, the artifact objects alive (so that each artifact has one COM identity)
// and the revisions its status last acknowledged. Containers are shared process-wide by file.
#pragma once

#include "host/talq/store.h"

#include <map>
#include <memory>
#include <string>

namespace host::talq {

class ArtifactObject;

class Container {
public:
  // The live container of the file, or a new one. The argument is the text that names the
  // container in locators (its file's path, or its name).
  static std::shared_ptr<Container> open(const DataSourceKind &kind, const std::string &path,
                                         const std::string &argument);
  Container(const DataSourceKind &kind, const std::string &path, const std::string &argument);
  ~Container();

  Store &store() { return store_; }
  const DataSourceKind &kind() const { return store_.kind(); }
  const std::string &argument() const { return argument_; }
  const std::string &userName() const { return user_; }

  // Lets a caller in or raises: E_PENDING when a login is needed and none is given (an empty
  // or masked password), E_ACCESSDENIED when the one given is refused. A login admitted once
  // stays admitted while the container lives, so masked ids open again.
  void admit(const std::string &user, const std::string &password);

  ArtifactObject *liveArtifact(std::int64_t id) const;
  void enter(std::int64_t id, ArtifactObject *artifact);
  void leave(std::int64_t id);

  Revisions seen() const { return seen_; }
  void acknowledge(const Revisions &now) { seen_ = now; }

private:
  Store store_;
  std::string path_;
  std::string argument_;
  std::string user_;
  bool admitted_ = false;
  std::map<std::int64_t, ArtifactObject *> live_;
  Revisions seen_;
};

} // namespace host::talq
