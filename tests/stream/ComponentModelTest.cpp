// The component model: refused assignments name both classes, owners free
// what they own, names are checked, and a freed component is forgotten by the
// components that referred to it.
#include "platform/components/Classes.h"

#include <gtest/gtest.h>

#include <functional>

#include "StreamTestClasses.h"
#include "media/WavePlayer.h"
#include "platform/forms/Menus.h"
#include "platform/graphics/Bitmap.h"

namespace zb::test {
namespace {

// Exercises the component classes directly, without a stored form: assignment between unlike
// objects, ownership, naming, and references to freed components. Probes and menus are created
// with new and handed to an owner, which deletes those still in its list when it is destroyed.
// TComponent::Free removes one earlier. Refusals are checked by their exact message.
TEST(ComponentModel, RefusedAssignNamesBothClasses) {
  TWaveData wave;
  TBitmap bitmap;
  TFont font;
  const struct {
    std::function<void()> Assign;
    const char* Message;
  } cases[] = {
      {[&] { wave.Assign(&bitmap); }, "Cannot assign a TBitmap to a TWaveData"},
      {[&] { wave.Assign(nullptr); }, "Cannot assign a nil to a TWaveData"},
      {[&] { font.Assign(&wave); }, "Cannot assign a TWaveData to a TFont"},
      {[&] { font.Assign(nullptr); }, "Cannot assign a nil to a TFont"},
  };
  for (const auto& c : cases) {
    try {
      c.Assign();
      ADD_FAILURE() << c.Message << ": accepted";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }

  TFont other;
  other.SetName("Courier");
  other.SetHeight(-20);
  // Assigning between two fonts is accepted and copies the values, in contrast to the cases above.
  font.Assign(&other);
  EXPECT_EQ(font.Name(), "Courier");
  EXPECT_EQ(font.Height(), -20);
}

TEST(ComponentModel, OwnerFreesWhatItOwns) {
  const int before = TProbe::Destroyed();
  {
    TProbe owner(nullptr);
    auto* a = new TProbe(&owner);
    auto* b = new TProbe(a);  // owned by an owned one
    (void)b;
    auto* c = new TProbe(&owner);
    // Only direct children count: b belongs to a, so the owner has two components, not three.
    EXPECT_EQ(owner.ComponentCount(), 2);
    TComponent::Free(c);  // freed first: leaves its owner's list
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), a);
  }
  // Four probes are gone: c through Free, then owner, a and b when the block ends. The total runs
  // across tests, hence the difference from before.
  EXPECT_EQ(TProbe::Destroyed(), before + 4);
}

TEST(ComponentModel, NamesAreIdentifiersUniqueUnderTheOwner) {
  TProbe owner(nullptr);
  auto* a = new TProbe(&owner);
  a->SetName("Alpha");
  EXPECT_EQ(owner.FindComponent("ALPHA"), a);
  EXPECT_EQ(owner.FindComponent("Beta"), nullptr);

  auto* b = new TProbe(&owner);
  const struct {
    const char* Name;
    const char* Message;
  } refused[] = {
      {"alpha", "A component named alpha already exists"},
      {"2nd", "'2nd' is not a valid component name"},
      {"a b", "'a b' is not a valid component name"},
  };
  for (const auto& r : refused) {
    try {
      b->SetName(r.Name);
      ADD_FAILURE() << r.Name << ": accepted";
    } catch (const EComponentError& e) {
      EXPECT_STREQ(e.what(), r.Message);
    }
    // A refused name leaves the component unnamed, so the next case starts from the same state.
    // "alpha" is refused because names are compared without regard to case.
    EXPECT_EQ(b->Name(), "");
  }
  b->SetName("_beta2");
  EXPECT_EQ(owner.FindComponent("_Beta2"), b);
}

TEST(ComponentModel, FreedMenuIsForgottenByTheWindow) {
  TTestForm form;
  auto* menu = new TMainMenu(&form);
  form.SetMenu(menu);
  auto* other = new TMainMenu(&form);
  // Freeing a menu the window does not use must leave its reference alone; only freeing the
  // current one clears it.
  TComponent::Free(other);
  EXPECT_EQ(form.Menu(), menu);
  TComponent::Free(menu);
  EXPECT_EQ(form.Menu(), nullptr);
}

}  // namespace
}  // namespace zb::test
