// Set-up failure: one error report, then the services do nothing.

#include <QGuiApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

#include "tests/draw/test_pictures.h"
#include "shell/draw/error_report.h"
#include "shell/draw/field_drawing.h"

namespace kubrano {
namespace {

// Makes the set-up of the surfaces fail in different places and records what the player would be
// told and how many presents follow. Both surfaces report into one list, so comparing the whole
// list checks number, order and wording at once. Set-up runs when a surface is shown, so picture
// sources, sizes and set-up steps have to be in place before show().
struct Report {
    QString caption;
    QString text;
    friend bool operator==(const Report&, const Report&) = default;
};

// gtest finds this by argument-dependent lookup, so a failed comparison prints caption and text
// rather than raw bytes.
void PrintTo(const Report& r, std::ostream* os) {
    *os << r.caption.toStdString() << ": " << r.text.toStdString();
}

class DrawSetup : public ::testing::Test {
protected:
    DrawSetup() {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("kubrano.exe"));
        // The drawing is not a member here: each test builds its own with the picture source it
        // needs, after these handlers are in.
        for (DrawSurface* s : {&board, &preview}) {
            s->SetVBlankWaiter([this] { ++presents; });
            s->SetErrorReport([this](const QString& caption, const QString& text) {
                reports.push_back({caption, text});
            });
        }
        board.resize(128, 320);
        preview.resize(64, 64);
    }

    DrawSurface board{QStringLiteral("Board surface")};
    DrawSurface preview{QStringLiteral("Preview surface")};
    std::vector<Report> reports;
    int presents = 0;
};

TEST_F(DrawSetup, PictureListThatFailsToLoadFailsTheBoardOnceAndForAll) {
    // An empty optional is how a picture source says that it failed. Only the board's set-up
    // suffers from it; the preview still becomes ready.
    FieldDrawing drawing{board, preview, [] { return std::optional<PictureList>{}; }};
    board.show();
    preview.show();

    const std::vector<Report> once{{"kubrano.exe", "Picture list cannot be initialized."}};
    EXPECT_EQ(reports, once);
    EXPECT_FALSE(board.ReadyToDraw());
    EXPECT_TRUE(preview.ReadyToDraw());

    // The game runs on without pictures.
    const QImage previewBefore = preview.BackBuffer();
    drawing.ZeichneFeld(test::BoardFromText("1 o......#"));
    drawing.DrawGameOver();
    drawing.ClearBoardSurface();
    EXPECT_EQ(presents, 0);
    EXPECT_EQ(preview.BackBuffer(), previewBefore);

    // Showing the window again does not try the set-up again.
    board.hide();
    board.show();
    EXPECT_EQ(reports, once);
    EXPECT_FALSE(board.ReadyToDraw());
}

TEST_F(DrawSetup, SurfaceWithoutAnAreaNamesItself) {
    FieldDrawing drawing{board, preview, test::TestPictures};
    // Fixes the minimum and maximum size too, so showing the board cannot give it an area.
    board.setFixedSize(0, 0);
    board.show();
    const std::vector<Report> once{{"kubrano.exe", "Board surface cannot be initialized."}};
    EXPECT_EQ(reports, once);
    EXPECT_FALSE(board.ReadyToDraw());
}

// A screen neither surface can show fails both: the player gets the board's
// box only. The preview failing alone is still reported, and the board draws.
class DrawSetupFailures : public DrawSetup, public ::testing::WithParamInterface<bool> {};

TEST_P(DrawSetupFailures, BoardFailureCoversThePreviewsButNotTheOtherWayRound) {
    const bool boardFails = GetParam();
    FieldDrawing drawing{board, preview, test::TestPictures};
    if (boardFails) board.SetSetupStep([] { return std::optional{QStringLiteral("Board surface")}; });
    // A step that returns a name has failed, and the name starts the message. The preview fails in
    // both runs; only the board's outcome varies.
    preview.SetSetupStep([] { return std::optional{QStringLiteral("Preview surface")}; });
    board.show();
    preview.show();

    const QString text = boardFails ? "Board surface cannot be initialized." : "Preview surface cannot be initialized.";
    // One report in either run: when the board, shown first, has failed, the preview's failure
    // adds no second one.
    EXPECT_EQ(reports, (std::vector<Report>{{"kubrano.exe", text}}));
    EXPECT_FALSE(preview.ReadyToDraw());
    EXPECT_EQ(board.ReadyToDraw(), !boardFails);
    drawing.ZeichneFeld(test::BoardFromText("1 o......#"));
    // With the preview alone failing, the single present is the board's.
    EXPECT_EQ(presents, boardFails ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(BoardOrPreview, DrawSetupFailures, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "BoardAndPreviewFail" : "PreviewAloneFails");
                         });

TEST(DrawErrorReport, IsAnErrorBoxWithTheCaptionAndOneOkButton) {
    // The box is only built and read, never run, so the test does not wait for a click.
    const auto box =
        MakeErrorBox(QStringLiteral("kubrano.exe"), SetupErrorText(QStringLiteral("Board surface")));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("kubrano.exe"));
    EXPECT_EQ(box->text(), QStringLiteral("Board surface cannot be initialized."));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
}

}  // namespace
}  // namespace kubrano
