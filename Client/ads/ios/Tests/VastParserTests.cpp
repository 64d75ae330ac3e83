// The VAST document parser: which elements count, in which order, and what a
// malformed, huge or deeply nested document gives.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Client/ads/ios/VTRVastParser.h"
#include "Client/ads/ios/VideoPlayer.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The multimap sorts by name and keeps equal names in the order they were inserted, so the flat
// list lets one comparison check the names, the values, their number and the document order within
// a name.
Pairs parse(const std::string& xml)
{
    svc::ads::VTRVastParser parser(xml);
    const std::multimap<std::string, std::string> result = parser.parse();
    return Pairs(result.begin(), result.end());
}

// Several entries are there to be left out: the blank Impression, the Tracking without an event,
// the webm file, the companion's creativeView and the VASTAdTagURI inside an InLine. The first
// Impression has spaces within its CDATA, which must be trimmed.
const char* const Inline = R"(<VAST version="2.0"><Ad><InLine>
  <Impression><![CDATA[ http://t.test/imp1 ]]></Impression>
  <Impression>http://t.test/imp2</Impression>
  <Error>http://t.test/err</Error>
  <Impression>   </Impression>
  <Creatives>
    <Creative><Linear>
      <TrackingEvents>
        <Tracking event="start">http://t.test/start</Tracking>
        <Tracking event="midpoint">http://t.test/mid</Tracking>
        <Tracking>http://t.test/noevent</Tracking>
      </TrackingEvents>
      <VideoClicks><ClickThrough>http://land.test/</ClickThrough><ClickTracking>http://t.test/click</ClickTracking></VideoClicks>
      <MediaFiles>
        <MediaFile type="video/webm" delivery="progressive">http://v.test/a.webm</MediaFile>
        <MediaFile type="video/mp4" delivery="progressive">http://v.test/a.mp4</MediaFile>
        <MediaFile type="video/quicktime" delivery="streaming">http://v.test/a.mov</MediaFile>
        <MediaFile type="video/m4v">http://v.test/a.m4v</MediaFile>
      </MediaFiles>
    </Linear></Creative>
    <Creative><CompanionAds><Companion><TrackingEvents>
      <Tracking event="creativeView">http://t.test/companion</Tracking>
    </TrackingEvents></Companion></CompanionAds></Creative>
  </Creatives>
  <VASTAdTagURI>http://w.test/not-a-wrapper</VASTAdTagURI>
</InLine></Ad></VAST>)";

TEST(VastParser, AnInlineDocumentGivesItsPairsByNameInDocumentOrder)
{
    // Capitals sort before small letters, so the element names come ahead of the attribute and
    // event names. The m4v file has no delivery attribute: three MediaFile and three type entries
    // stand beside two delivery entries, so the lists cannot be matched up by index.
    EXPECT_EQ(parse(Inline), (Pairs{
                                 {"ClickThrough", "http://land.test/"},
                                 {"ClickTracking", "http://t.test/click"},
                                 {"Error", "http://t.test/err"},
                                 {"Impression", "http://t.test/imp1"},
                                 {"Impression", "http://t.test/imp2"},
                                 {"MediaFile", "http://v.test/a.mp4"},
                                 {"MediaFile", "http://v.test/a.mov"},
                                 {"MediaFile", "http://v.test/a.m4v"},
                                 {"delivery", "progressive"},
                                 {"delivery", "streaming"},
                                 {"midpoint", "http://t.test/mid"},
                                 {"start", "http://t.test/start"},
                                 {"type", "video/mp4"},
                                 {"type", "video/quicktime"},
                                 {"type", "video/m4v"},
                             }));
}

TEST(VastParser, AWrapperGivesItsTargetAndNoMediaFiles)
{
    // The media file has the same type and delivery as one the inline document keeps, so only its
    // place in a Wrapper can be the reason it is dropped. Its type and delivery pairs must go with
    // it.
    const std::string wrapper = R"(<VAST><Ad><Wrapper><Impression>http://t.test/w</Impression>
        <VASTAdTagURI> http://w.test/next </VASTAdTagURI>
        <Creatives><Creative><Linear><MediaFiles><MediaFile type="video/mp4" delivery="progressive">http://v.test/x.mp4</MediaFile></MediaFiles>
        <TrackingEvents><Tracking event="complete">http://t.test/c</Tracking></TrackingEvents></Linear></Creative></Creatives>
        </Wrapper></Ad></VAST>)";
    EXPECT_EQ(parse(wrapper), (Pairs{{"Impression", "http://t.test/w"},
                                     {"VASTAdTagURI", "http://w.test/next"},
                                     {"complete", "http://t.test/c"}}));
}

TEST(VastParser, BadDocumentsGiveWhatWasReadBeforeTheFault)
{
    // The cut falls inside the second closing tag. That element's text is complete, but an element
    // counts only once it is closed, so just the first address comes back.
    EXPECT_EQ(parse("<VAST><Ad><InLine><Impression>http://t.test/a</Impression><Impression>http://t.test/b</Imp"),
              (Pairs{{"Impression", "http://t.test/a"}}));
    EXPECT_TRUE(parse("").empty());
    EXPECT_TRUE(parse("not xml at all").empty());
    // Entities outside the document are never read.
    EXPECT_EQ(parse("<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><VAST><Impression>&e;</Impression></VAST>"),
              (Pairs{{"Impression", "&e;"}}));

    // Deep nesting costs no stack.
    std::string deep;
    // None of these elements is ever closed. A parser that called itself for each level would go
    // 100000 calls deep here; the Impression inside must still be found although its ancestors
    // stay open.
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    deep += "<Impression>http://t.test/deep</Impression>";
    EXPECT_EQ(parse(deep), (Pairs{{"Impression", "http://t.test/deep"}}));

    // A document past the player's budget is not read.
    svc::ads::VideoPlayer player;
    std::string huge = "<VAST><Impression>http://t.test/h</Impression>";
    // The padding alone is as long as the limit, so the document exceeds it whatever the limit's
    // value. The complete Impression stands at the front, so an empty result shows that the whole
    // document is refused and not merely cut at the limit.
    huge.append(svc::ads::VideoPlayer::MaxVastBytes, ' ');
    EXPECT_TRUE(player.parseVast(huge).empty());
    // The same element in a short document is read, which ties the empty result above to the size
    // alone.
    EXPECT_EQ(player.parseVast("<VAST><Impression>http://t.test/h</Impression></VAST>").count("Impression"), 1u);
}

}
