// Text nodes link themselves into a chain between the neighbours they are given.
#include "kivo/word/services/string_list_node.h"

#include <gtest/gtest.h>

namespace {

TEST(StringListNode, LinksBetweenItsNeighbours) {
  KivoStringListNode first("first", nullptr, nullptr);
  KivoStringListNode last("last", &first, nullptr);
  KivoStringListNode middle("middle", &first, &last);

  EXPECT_EQ(first.getPrevious(), nullptr);
  EXPECT_EQ(first.getNext(), &middle);
  EXPECT_EQ(middle.getPrevious(), &first);
  EXPECT_EQ(middle.getNext(), &last);
  EXPECT_EQ(last.getPrevious(), &middle);
  EXPECT_EQ(last.getNext(), nullptr);

  KivoStringListNode head("head", nullptr, &first);
  EXPECT_EQ(first.getPrevious(), &head);
  EXPECT_EQ(head.getText().str(), "head");
}

} // namespace
