#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/overlay/GrownUpWords.h"
#include "runtime/display/MovieClip.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/text/TextField.h"

namespace game {

// The consent bar (art "McPrivacyBottomBar"): a strip along the bottom of the stage, above
// the game, with a message that ends in the link words ("Learn More", opening the
// policy viewer) and an agree button ("Okay"). It fits its message itself: the font
// shrinks from 48 points until the message takes at most three lines. Children: `bg`
// (its height is the bar's), `txt` (the message), `btnOk` with `txt` holding the button's
// own field `txt`, and `link`, a transparent area over the link words.
class PrivacyBottomBar : public runtime::MovieClip {
 public:
  static constexpr std::uint32_t LINK_COLOR = 16750357;  // #FF9715
  static constexpr int WIDTH_MARGIN = 0;
  static constexpr double kDesignHeight = 768;  // the stage height at which the bar has scale 1
  // What the privacy policy says is kept and sent, in its words.
  static constexpr const char* kMessage =
      "We keep your child's progress on this device. To show our other games, we send our server a lasting "
      "device code made on this device, the list of our games on it, and which of them were shown or tapped. "
      "Ads are asked for as ads for children, without the advertising identifier.";
  static constexpr const char* kLinkWords = "Learn More";
  static constexpr const char* kOkay = "Okay";
  // kMessage, kLinkWords and kOkay are the bar's own words in English; it shows them in
  // the grown-up's language (platform::GrownUpWords).

  // Puts the bar on the root's stage, just above the game (under whatever is already laid
  // over it), standing on its bottom edge, and lays it out. An empty message or empty link
  // words keep the ones the bar has; an empty okay text is the bar's own.
  void show(const runtime::NodePtr& root, int height = 150, const std::string& message = "",
            const std::string& linkWords = "", const std::string& reportAddress = "", const std::string& okayText = "");

  // The bar's logical height in design units; setting it lays the bar out for it.
  double height() const override { return m_height; }
  void setHeight(double h) override;

  // Fits a text into a field: sizes from the start size (-1: the field's own; -2 or less:
  // 29) downwards, one point apart, bold, until it takes at most `maxLines` lines and
  // fits the field's box; widths are measured 10 per cent wider on a field squeezed to a
  // horizontal-to-vertical ratio of 0.75 or 0.8. With `centre` the field is moved to
  // stand in the middle of its own height. Returns the fit (size and broken text).
  static runtime::TextFit writeInArea(runtime::TextField& field, const std::string& text, int maxLines = 1,
                                      int startSize = -1, bool centre = true);

  const std::string& message() const { return m_message; }
  const std::string& linkWords() const { return m_linkWords; }
  const std::string& reportAddress() const { return m_reportAddress; }
  // The size the message was fitted at, and the first character of the link words.
  int fittedSize() const { return m_fittedSize; }
  int linkStart() const { return m_linkStart; }

  // The link words clicked or the area over them pressed: the viewer opens on the bar's
  // parent and the report request goes out, when there is an address.
  void hndShowPrivacy();
  // The agree button: the agreement is stored and the bar goes for good.
  void hndOk();

 protected:
  void constructed() override;

 private:
  void placeAboveGame(runtime::Stage& stage, const runtime::NodePtr& root);
  void layOut(int h);
  void layOutMessage(int h);
  void sendReport();
  void onLink(runtime::TextEvent& e);
  void onLinkPressed(runtime::MouseEvent& e);
  void onOkPressed(runtime::MouseEvent& e);

  std::string m_message = platform::GrownUpWords::current().consentMessage;
  std::string m_linkWords = platform::GrownUpWords::current().consentLink;
  std::string m_reportAddress;
  int m_height = 200;
  double m_stageHeight = 0;
  int m_fittedSize = 0;
  int m_linkStart = -1;
  runtime::TextFieldPtr m_txt;
  runtime::TextFieldPtr m_okText;
  runtime::NodePtr m_bg, m_btnOk, m_link;
  runtime::Connections m_listeners;
};

}  // namespace game
