// Word's menu bar: the standard menus and the menus that templates bring. A template keeps its
// menus in a part of its package (kTemplateMenusPart); the engine adds them to the bar when a
// document attached to the template opens or is made from it. Controls are the command-bar
// objects themselves, kept for the engine's life, so that a sink connected to a button hears
// every later Click of it however the button was reached.
#pragma once

#include "host/com/com_ptr.h"
#include "host/word/interfaces/office_command_bars.h"

#include <memory>
#include <string>
#include <vector>

namespace host::word::docx {
class Package;
}

namespace host::word::automation {

class WordEngine;

struct MenuItems {
  std::vector<ComPtr<CommandBarControl>> controls;
};

// The template part that holds its menus, its content type and the package relationship to it.
inline constexpr char kTemplateMenusPart[] = "customizations/menus.xml";
inline constexpr char kTemplateMenusContentType[] = "application/vnd.kivo.menus+xml";
inline constexpr char kTemplateMenusRelationship[] = "urn:kivo:relationships:menus";

// The bar Word starts with: its standard menus, empty.
std::shared_ptr<MenuItems> makeStandardMenuBar();
// Appends the template's menus (`<menus><popup caption=..><button caption=.. tag=..
// onAction=.. enabled=0/>..</popup></menus>`) whose captions the bar lacks; a package without
// the part adds nothing. Throws DocxError when the part is not acceptable XML.
void addTemplateMenus(const std::shared_ptr<MenuItems> &bar, docx::Package &package,
                      const std::weak_ptr<WordEngine> &engine);

ComPtr<CommandBars> makeCommandBars(std::shared_ptr<WordEngine> engine);

} // namespace host::word::automation
