// The Users node in the host's navigator: it takes itself out when it is removed, after its
// users, where the Groups node leaves itself to the root node.
#include <gtest/gtest.h>

#include "host/navigator.h"
#include "tests/users_groups/user_list_fixture.h"

namespace users_groups_test {
namespace {

TEST_F(UserListTest, RemovingTheUsersNodeTakesItOutAfterItsUsers) {
  ComPtr<Navigator> shown_in;
  ASSERT_EQ(Navigator::CreateObject(&shown_in), S_OK);
  sink_->navigator = ComPtr<IUnknown>(static_cast<IZARNavigator*>(shown_in.Get()));
  Attach(/*with_sink=*/true);
  ASSERT_EQ(AddNamed(u"alice"), S_OK);
  ASSERT_EQ(list_->AddToNavigator(1, 0, 100), S_OK);
  ASSERT_GE(shown_in->node_count(), 1u);
  EXPECT_EQ(list_->RemoveFromNavigator(), S_OK);
  EXPECT_EQ(shown_in->node_count(), 0u);
}

}  // namespace
}  // namespace users_groups_test
