// SPDX-License-Identifier: GPL-3.0-or-later
// The guide's pictures, made by the real program: its windows as they are
// drawn on the display (run it on a virtual X display, see ./dev pictures),
// the effect of each slider on the outline, and the files a user prints and
// exports (a calibration page and a full-size print as PDF, an export as
// SVG), which the picture script renders with poppler and librsvg.
//
//   guide_pictures OUTDIR
#include "commands/DesignCatalogue.h"
#include "commands/DesignSession.h"
#include "commands/DesignView.h"
#include "commands/ExportCommands.h"
#include "commands/PrintCommands.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "platform/Dialogs.h"
#include "platform/QtPrinter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// The print dialog as a user answers it who keeps the printer offered (the
// PDF output, on a machine where the script hides every printer) and names
// the file.
class AcceptingDialogs : public Dialogs {
public:
    AcceptingDialogs(QtPrinter& printer, const QString& fileName) : printer_(printer), fileName_(fileName) {}

    bool SetUpPrinter() override
    {
        printer_.SetOutputFileName(fileName_);
        return true;
    }
    bool Preview(const std::function<PreviewPages(Printer&)>&) override { return false; }
    bool Ask(const QString&) override { return true; }

private:
    QtPrinter& printer_;
    QString fileName_;
};

// A slider the guide shows, the two positions it shows it at, and its label
// in the window.
struct SliderPicture {
    const char* trackBar;
    const char* label;
    int low;
    int high;
};

// The shaping sliders, each moved away from a plain shortboard.
constexpr SliderPicture SliderPictures[] = {
    {"TrackBar1", "Bezier points (sides)", 0, 200},
    {"TrackBar2", "Radius (sides)", -40, 100},
    {"TrackBar3", "Length", 250, 400},
    {"TrackBar5", "Bezier points (ends)", 0, 60},
    {"TrackBar6", "Radius (ends)", -20, 50},
    {"TrackBar7", "Width", -40, 40},
};

// The shortboard the window pictures show: 1880 mm long, about 500 wide.
constexpr std::pair<const char*, int> Shortboard[] = {{"TrackBar1", 100}, {"TrackBar2", 53}, {"TrackBar3", 379},
                                                      {"TrackBar5", 30},  {"TrackBar6", 41}, {"TrackBar7", 15}};

// The shortboard as it is shaped: its ends apart, the nose pulled in and the
// tail wider, about 1884 mm long and 474 wide, 319 mm at 12 in from the nose
// and 396 from the tail, its corners without a kink.
constexpr std::pair<const char*, int> RealShortboard[] = {
    {"TrackBar1", 16},     {"TrackBar2", 72},     {"TrackBar3", 376},      {"TrackBar5", 35},
    {"TrackBar6", 44},     {"TrackBar7", -19},    {"EndsApartCommand", 1}, {"TailWidthBar", 5},
    {"TailRadiusBar", 44}, {"TailBezierBar", 51}, {"WidePointBar", 17}};

constexpr std::pair<const char*, int> EndsTogether[] = {{"EndsApartCommand", 0}};

// Other designs stored for the browser's picture, each from the shortboard.
constexpr std::pair<const char*, int> StoredBoards[] = {
    {"TrackBar3", 300}, {"TrackBar7", 0},   {"TrackBar2", 30}, // a mid-length
    {"TrackBar3", 400}, {"TrackBar7", -10}, {"TrackBar6", 60}, // a longboard
};

// The tail apart from the nose: the nose pulled in, the tail wider and
// square, the wide point behind the middle.
constexpr std::pair<const char*, int> SquareTail[] = {{"EndsApartCommand", 1}, {"TrackBar7", 5},
                                                      {"TailWidthBar", 25},    {"TailRadiusBar", 5},
                                                      {"TailBezierBar", 0},    {"WidePointBar", -15}};

// The part of the main window's drawing that holds the outline.
const QRect OutlineArea(0, 0, 980, 310);

void settle()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

class PictureMaker {
public:
    PictureMaker(TForm1& form, TForm2& zoom, const QDir& out) : form_(form), zoom_(zoom), out_(out) {}

    void setSlider(const char* name, int position)
    {
        form_.findChild<QSlider*>(name)->setValue(position);
        settle();
    }

    // Sets each slider named; a checkable command's name runs it until its
    // check matches the value (0 or 1), as a click would.
    template <size_t N>
    void shape(const std::pair<const char*, int> (&positions)[N])
    {
        for (const auto& [name, position] : positions) {
            if (auto* command = form_.findChild<QAction*>(name)) {
                if (command->isChecked() != (position != 0))
                    command->trigger();
                settle();
            } else {
                setSlider(name, position);
            }
        }
    }

    void save(const QImage& image, const QString& name) const
    {
        if (!image.save(out_.filePath(name)))
            throw std::runtime_error("cannot write " + name.toStdString());
    }

    void windows()
    {
        save(form_.grab().toImage(), QStringLiteral("main-window.png"));
        save(zoom_.grab().toImage(), QStringLiteral("zoom-window.png"));
    }

    // One picture a slider: the outline at its low and at its high
    // position, one above the other, each with its caption.
    void slider(const SliderPicture& s)
    {
        constexpr int Caption = 24;
        const int value = form_.findChild<QSlider*>(s.trackBar)->value();
        QImage picture(OutlineArea.width(), 2 * (OutlineArea.height() + Caption), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        int y = 0;
        for (const int position : {s.low, s.high}) {
            setSlider(s.trackBar, position);
            painter.drawText(QRect(8, y, OutlineArea.width(), Caption), Qt::AlignVCenter,
                             QStringLiteral("%1 at %2").arg(QString::fromLatin1(s.label)).arg(position));
            painter.drawImage(QPoint(0, y + Caption), form_.picture().copy(OutlineArea));
            y += Caption + OutlineArea.height();
        }
        setSlider(s.trackBar, value);
        save(picture, QStringLiteral("slider-%1.png").arg(QString::fromLatin1(s.trackBar)));
    }

    // The modal window `open` shows, pictured once it is up and then
    // closed; `prepare` works on it first (types a filter).
    void modal(const QString& name, const std::function<void()>& open,
               const std::function<void(QWidget&)>& prepare = {}) const
    {
        QImage shot;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* shown = QApplication::activeModalWidget();
            if (!shown || !shown->isVisible())
                return;
            poll.stop();
            if (prepare)
                prepare(*shown);
            settle();
            shot = shown->grab().toImage();
            shown->close();
        });
        poll.start();
        open();
        if (shot.isNull())
            throw std::runtime_error("no window to picture for " + name.toStdString());
        save(shot, name);
    }

    void trigger(const char* command) const { form_.findChild<QAction*>(command)->trigger(); }

    void print(const QString& name, const std::function<void(Printer&, Dialogs&)>& job) const
    {
        QtPrinter printer;
        AcceptingDialogs dialogs(printer, out_.filePath(name));
        job(printer, dialogs);
    }

private:
    TForm1& form_;
    TForm2& zoom_;
    QDir out_;
};

void makePictures(const QDir& out)
{
    DesignSession session(DesignCatalogue::pathOf(QStringLiteral("board2.TDA")));
    TForm1 form(session);
    TForm2 zoom;
    TForm3 description;
    form.attachWindows(zoom, description);
    form.show();
    settle();
    PictureMaker maker(form, zoom, out);
    maker.shape(RealShortboard);
    maker.windows();
    // Each slider from the symmetric shortboard, both ends moving together.
    maker.shape(EndsTogether);
    maker.shape(Shortboard);
    for (const SliderPicture& s : SliderPictures)
        maker.slider(s);

    // The template and the exports of the shortboard as shaped.
    maker.shape(RealShortboard);

    maker.print(QStringLiteral("calibration.pdf"), [&](Printer& printer, Dialogs& dialogs) {
        PrintCommands::printCalibrationPage(printer, dialogs, form);
    });
    maker.print(QStringLiteral("outline.pdf"), [&](Printer& printer, Dialogs& dialogs) {
        PrintCommands::printOutline(printer, dialogs, form, PrintCommands::boardShown(session, form),
                                    session.PrintPoints);
    });
    const DesignView& view = form;
    ExportCommands::exportShown(out.filePath(QStringLiteral("outline.svg")), view.sliderPositions(), session);

    maker.modal(QStringLiteral("print-preview.png"), [&] { maker.trigger("PreviewCommand"); });
    // A few stored designs to browse, the shortboard last.
    maker.shape(EndsTogether);
    maker.shape(Shortboard);
    auto* add = form.findChild<QPushButton*>("Button3");
    for (const auto& [name, position] : StoredBoards) {
        maker.setSlider(name, position);
        add->click();
        settle();
    }
    maker.shape(Shortboard);
    add->click();
    settle();
    maker.modal(
        QStringLiteral("design-browser.png"), [&] { maker.trigger("DesignsCommand"); },
        [](QWidget& browser) {
            if (auto* filter = browser.findChild<QLineEdit*>())
                filter->setText(QStringLiteral("nr"));
        });

    // The shortboard with a pulled-in nose and a wider, square tail.
    maker.shape(SquareTail);
    maker.save(form.grab().toImage(), QStringLiteral("nose-and-tail.png"));
    form.closeWithoutAsking();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: guide_pictures OUTDIR\n");
        return 2;
    }
    const QDir out(QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1])));
    // The pictures show a fresh catalogue, never the user's.
    QTemporaryDir home;
    QDir::setCurrent(home.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    try {
        makePictures(out);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "guide_pictures: %s\n", error.what());
        return 1;
    }
    return 0;
}
