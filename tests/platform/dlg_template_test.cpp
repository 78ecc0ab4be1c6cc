// Dialog templates become plain descriptions: pixels, resource references, styles, order.
#include "dlg/dlg_template.h"
#include "res/resources.h"

#include <gtest/gtest.h>

namespace {

const PRESPARAM kBlack[] = {{PP_FOREGROUNDCOLOR, 0x000000}, {PP_BACKGROUNDCOLOR, 0x123456}};

const DLGITEMTEMPLATE kItems[] = {
    {WC_STATIC, 108, "first move", 10, WS_VISIBLE | WS_GROUP, SS_TEXT | DT_MNEMONIC, 22, 34, 45, 8,
     0, kBlack, 2},
    {WC_STATIC, 100, "\xFF\x1C\x05", 3, WS_VISIBLE, SS_BITMAP, 9, 34, 136, 52, 0, nullptr, 0},
    {WC_STATIC, 150, "\xFF\x01\x00", 3, WS_VISIBLE, SS_ICON, 16, 184, 24, 16, 0, nullptr, 0},
    {"BorShade", 111, "Who's First and more", 11, WS_VISIBLE, 0x8001, 7, 30, 85, 35, 0, nullptr, 0},
    {"BorBtn", DID_OK, nullptr, 0, WS_VISIBLE | WS_TABSTOP, 0, 19, 4, -3, 20, 0, nullptr, 0},
    {nullptr, 7, "a\0b", 3, 0, 0, 0, 0, 1, 1, 0, nullptr, 0},
};

const DLGTEMPLATE kTemplate = {
    437,
    108,
    {WC_FRAME, 100, "Player Options", 14, WS_VISIBLE | WS_SAVEBITS, FS_DLGBORDER, 6, 52, 186, 113,
     FCF_TITLEBAR | FCF_SYSMENU, nullptr, 0},
    kItems,
    sizeof kItems / sizeof kItems[0],
};

TEST(DialogTemplate, FrameIsReadInPixels) {
    const pm::DialogSpec desc = pm::parseDialogTemplate(kTemplate);
    EXPECT_EQ(desc.codepage, 437);
    EXPECT_EQ(desc.focusId, 108);
    EXPECT_EQ(desc.frame.className, WC_FRAME);
    EXPECT_EQ(desc.frame.text, "Player Options");
    EXPECT_EQ(desc.frame.x, 12);
    EXPECT_EQ(desc.frame.y, 104);
    EXPECT_EQ(desc.frame.cx, 372);
    EXPECT_EQ(desc.frame.cy, 226);
    EXPECT_EQ(desc.frame.frameFlags, FCF_TITLEBAR | FCF_SYSMENU);
}

TEST(DialogTemplate, ControlsKeepTemplateOrderAndFields) {
    const pm::DialogSpec desc = pm::parseDialogTemplate(kTemplate);
    ASSERT_EQ(desc.controls.size(), 6u);
    const USHORT ids[] = {108, 100, 150, 111, DID_OK, 7};
    for (size_t i = 0; i < desc.controls.size(); ++i) EXPECT_EQ(desc.controls[i].id, ids[i]) << i;

    const pm::DialogItemSpec& text = desc.controls[0];
    EXPECT_EQ(text.text, "first move");
    EXPECT_FALSE(text.resourceRef.has_value());
    EXPECT_EQ(text.x, 44);
    EXPECT_EQ(text.y, 68);
    EXPECT_EQ(text.cx, 90);
    EXPECT_EQ(text.cy, 16);
    ASSERT_EQ(text.presParams.size(), 2u);
    EXPECT_EQ(text.presParams[1].id, ULONG(PP_BACKGROUNDCOLOR));
    EXPECT_EQ(text.presParams[1].value, 0x123456u);
    // WS_* above, class bits below, in the one word a window is created with.
    EXPECT_EQ(text.windowStyle(), WS_VISIBLE | WS_GROUP | SS_TEXT | DT_MNEMONIC);
    EXPECT_EQ(desc.controls[3].windowStyle(), WS_VISIBLE | 0x8001u);
}

TEST(DialogTemplate, ResourceReferencesBecomeHashText) {
    struct Case {
        size_t index;
        USHORT id;
        const char* text;
    };
    const Case cases[] = {{1, 1308, "#1308"}, {2, 1, "#1"}};
    const pm::DialogSpec desc = pm::parseDialogTemplate(kTemplate);
    for (const Case& c : cases) {
        const pm::DialogItemSpec& item = desc.controls[c.index];
        ASSERT_TRUE(item.resourceRef.has_value()) << c.text;
        EXPECT_EQ(*item.resourceRef, c.id);
        EXPECT_EQ(item.text, c.text);
        EXPECT_EQ(pm::resourceIdFromText(item.text.c_str()), std::optional<USHORT>(c.id));
    }
}

TEST(DialogTemplate, OddFieldsAreTamed) {
    const pm::DialogSpec desc = pm::parseDialogTemplate(kTemplate);
    // Text length counts bytes: a longer string is cut at its length.
    EXPECT_EQ(desc.controls[3].text, "Who's First");
    EXPECT_EQ(desc.controls[4].text, "");
    EXPECT_EQ(desc.controls[4].cx, 0);
    // A missing class reads as a static; an embedded NUL ends the text.
    EXPECT_EQ(desc.controls[5].className, WC_STATIC);
    EXPECT_EQ(desc.controls[5].text, "a");
}

TEST(DialogTemplate, ResourceIdText) {
    struct Case {
        const char* text;
        std::optional<USHORT> id;
    };
    const Case cases[] = {{"#0", 0},           {"#65535", 65535},      {"#65536", std::nullopt},
                          {"#", std::nullopt}, {"#12a", std::nullopt}, {"1308", std::nullopt},
                          {"", std::nullopt},  {nullptr, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(pm::resourceIdFromText(c.text), c.id) << (c.text ? c.text : "(null)");
}

TEST(DialogTemplate, MissingTemplateIsNothing) {
    EXPECT_FALSE(pm::loadDialogTemplate(NULLHANDLE, 0xBEEF).has_value());
}

} // namespace
