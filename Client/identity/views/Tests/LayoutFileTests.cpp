// Layout files: a good file builds its controls with frames, texts and fonts
// bound by name; every kind of bad file gives a page without the faulty part
// and says why.

#include <gtest/gtest.h>

#include "Client/identity/views/LayoutFile.h"
#include "Client/identity/views/SHVBox.h"
#include "Client/identity/views/Tests/ViewsFixture.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/TextField.h"
#include "TestSupport/QuillonLog/LogCollector.h"

namespace {

using uikit::Rect;
using viewstest::ViewsTest;

TEST_F(ViewsTest, ALayoutFileBuildsNamedControls)
{
    // The file must exist before the layout is parsed for the button's background to resolve to an
    // image.
    writeImage("vantordata/images/identity/button_ok", 40, 20);
    auto layout = svc::Layout::parse(R"(<page width="300" height="200">
        <label name="title" frame="0 10 300 20" font="OpenSans-CondensedBold" size="16" text="HELLO" align="center"/>
        <hbox name="box" frame="0 40 300 20"><label name="first" text="a"/><label name="second" text="b"/></hbox>
        <textfield name="email" frame="10 70 200 30" placeholder="Email" secure="false"/>
        <button name="ok" frame="100 150 100 40" background="button_ok" title="OK" hidden="true"/>
    </page>)");
    EXPECT_TRUE(layout->warnings().empty());
    EXPECT_EQ(layout->root().GetFrame(), (Rect{0.0, 0.0, 300.0, 200.0}));
    uikit::Label* title = layout->outlet<uikit::Label>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetFrame(), (Rect{0.0, 10.0, 300.0, 20.0}));
    EXPECT_EQ(title->GetFont(), (uikit::Font{"OpenSans-CondensedBold", 16.0}));
    EXPECT_EQ(title->GetTextAlignment(), uikit::kTextAlignmentCenter);
    ASSERT_NE(layout->outlet<svc::SHVBox>("box"), nullptr);
    // Names are looked up across the whole page, so a label inside the box is found directly,
    // while its parent is still the box.
    EXPECT_EQ(layout->outlet<uikit::Label>("second")->GetSuperview(), layout->find("box"));
    EXPECT_EQ(layout->outlet<uikit::TextField>("email")->GetPlaceholder(), "Email");
    uikit::Button* ok = layout->outlet<uikit::Button>("ok");
    ASSERT_NE(ok, nullptr);
    // A hidden control is built and bound like the others, so code can show it later.
    EXPECT_TRUE(ok->IsHidden());
    ASSERT_NE(ok->GetBackgroundImage(uikit::kControlStateNormal), nullptr);
    // The title, the box, the text field and the button. The two labels belong to the box and are
    // not counted here.
    EXPECT_EQ(layout->root().GetSubviews().size(), 4u);
}

TEST_F(ViewsTest, BadLayoutFilesLoseOnlyTheirFaultyControls)
{
    // Holds the number of controls that survive and a part of the first warning. An empty part
    // matches any text, so that case only asks that there be a warning.
    struct Case
    {
        const char* text;
        size_t controls;
        const char* warning;
    };
    // The padding alone is as long as the limit, so the tags push the text over it. It is
    // otherwise well formed, which leaves size as the only reason to refuse it.
    const std::string huge = "<page width=\"1\" height=\"1\">" + std::string(svc::kMaxLayoutFileSize, ' ') + "</page>";
    // Forty nested views, of which 31 are built. Those further in are dropped, and the page keeps
    // what lies above them.
    std::string deep = "<page width=\"1\" height=\"1\">";
    for (int i = 0; i < 40; ++i)
        deep += "<view>";
    for (int i = 0; i < 40; ++i)
        deep += "</view>";
    deep += "</page>";
    // An unknown control takes its children with it but not its siblings, and of two equal names
    // the first control stays. The long texts are held by strings declared outside the loop, since
    // a case keeps only a pointer.
    for (const Case& c : {
             Case{"<page width=\"10\" height=\"10\"><label name=\"a\"", 0, ""},
             Case{"<other/>", 0, "no <page>"},
             Case{"<page width=\"10\" height=\"10\"><slider name=\"s\"><label name=\"in\"/></slider><label name=\"a\"/></page>",
                  1, "unknown control kind <slider>"},
             Case{"<page width=\"10\" height=\"10\"><label name=\"a\"/><button name=\"a\"/></page>", 1,
                  "the name a is given twice"},
             Case{"<page width=\"10\" height=\"10\"><label name=\"a\" frame=\"1 2 x 4\"/><label name=\"b\" frame=\"1 2 3 -4\"/></page>",
                  0, "bad frame"},
             Case{"<page width=\"nan\" height=\"10\"><label name=\"a\" frame=\"1 2 3 4 5\"/></page>", 0, "bad page size"},
             Case{huge.c_str(), 0, "layout larger than"},
             Case{deep.c_str(), 31, "nested too deep"},
         })
    {
        auto layout = svc::Layout::parse(c.text);
        EXPECT_EQ(layout->controlCount(), c.controls) << c.text;
        ASSERT_FALSE(layout->warnings().empty()) << c.text;
        // Only the first warning is compared, so a text with two faults, such as the bad page size
        // with a bad frame, is checked for the one met first.
        EXPECT_NE(layout->warnings().front().find(c.warning), std::string::npos) << layout->warnings().front();
    }

    // A missing or mismatched outlet is logged and leaves the page without it.
    testsupport::LogCollector log;
    folder("vantordata/layouts");
    testsupport::WriteFileText(m_bundle.File("vantordata/layouts/Page.xml"),
                               "<page width=\"10\" height=\"10\"><label name=\"a\"/></page>");
    auto layout = svc::Layout::load("Page");
    // The control exists but is a label, so asking for a button gives null and not a wrongly typed
    // pointer.
    EXPECT_EQ(layout->outlet<uikit::Button>("a"), nullptr);
    EXPECT_EQ(layout->outlet<uikit::Label>("missing"), nullptr);
    EXPECT_NE(log.allText().find("Layout Page: no missing"), std::string::npos) << log.allText();
    auto absent = svc::Layout::load("Absent");
    // Even without a file the caller gets a layout object, just an empty one, so it need not check
    // for null before asking for outlets.
    EXPECT_EQ(absent->controlCount(), 0u);
    EXPECT_NE(log.allText().find("no layout file"), std::string::npos);
}

}
