/*
 * Shows a digest's fragments beside a ladder in a tool window and saves that picture. The window
 * owns both lanes; the picture widget only refers to them and paints from them on each update, so
 * chooseLadder and SetLane change the lanes and then ask for a repaint. Until the user picks a
 * ladder, each SetLane picks the ladder that best fits the new fragments. Saving paints the same
 * lanes again at the fixed picture size, as SVG or PNG.
 */
#include "GelWindow.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <algorithm>

#include "seq/analysis/Enzymes.h"

namespace {

// Paints whatever the window's lanes hold at paint time; being a child of that window, it is
// destroyed along with the lanes it refers to.
class GelPicture : public QWidget {
public:
    GelPicture(QWidget* parent, const GelLane& ladder, const GelLane& sample)
        : QWidget(parent), ladder_(ladder), sample_(sample)
    {
        setObjectName(QStringLiteral("GelPicture"));
        setMinimumSize(GelWindow::kPictureWidth, GelWindow::kPictureHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        PaintGel(painter, size(), ladder_, sample_);
    }

private:
    const GelLane& ladder_;
    const GelLane& sample_;
};

// Uses the view's length, so the text need not end in a null character.
QString Latin(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

GelWindow::GelWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("GelWindow"));
    setWindowTitle(QStringLiteral("Gel"));
    ladders_ = new QComboBox(this);
    ladders_->setObjectName(QStringLiteral("GelLadder"));
    for (const seq::analysis::Ladder& l : seq::analysis::Ladders())
        ladders_->addItem(Latin(l.name));
    auto* ladderLabel = new QLabel(QStringLiteral("&Ladder:"), this);
    ladderLabel->setBuddy(ladders_);
    auto* save = new QPushButton(QStringLiteral("Save picture..."), this);
    save->setObjectName(QStringLiteral("GelSaveButton"));
    picture_ = new GelPicture(this, ladder_, sample_);

    auto* top = new QHBoxLayout;
    top->addWidget(ladderLabel);
    top->addWidget(ladders_, 1);
    top->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(picture_, 1);

    // activated comes only from the user's choice, which from then on keeps SetLane from choosing
    // a ladder.
    connect(ladders_, &QComboBox::activated, this, [this](int index) {
        ladderChosen_ = true;
        chooseLadder(index);
    });
    connect(save, &QPushButton::clicked, this, &GelWindow::savePicture);
    // Shows the first ladder until a lane arrives or the user chooses one.
    chooseLadder(0);
}

void GelWindow::chooseLadder(int index)
{
    const std::vector<seq::analysis::Ladder>& all = seq::analysis::Ladders();
    // An index outside the list, such as -1 from an empty box, leaves the ladder as it is.
    if (index < 0 || static_cast<std::size_t>(index) >= all.size())
        return;
    const seq::analysis::Ladder& l = all[static_cast<std::size_t>(index)];
    ladder_ = GelLane{Latin(l.name), l.sizes};
    ladders_->setToolTip(Latin(l.source));
    picture_->update();
}

void GelWindow::SetLane(const QString& name, const std::vector<std::size_t>& sizes)
{
    sample_ = GelLane{name, sizes};
    if (!ladderChosen_) {
        // The ladder whose bands best span the fragments: the fewest
        // fragments outside it, then the narrowest.
        const std::vector<seq::analysis::Ladder>& all = seq::analysis::Ladders();
        int best = 0;
        std::size_t bestOutside = sizes.size() + 1;
        double bestSpan = 0;
        // Example: fragments 500 and 3000 against ladders spanning 100–1000 and 100–10000; the
        // first leaves one fragment outside, the second none, so the second wins. Between equal
        // counts the smaller ratio of largest to smallest band wins; bestOutside starts above any
        // count, so the first ladder is always taken before comparing.
        for (std::size_t i = 0; i < all.size(); ++i) {
            const auto [low, high] = std::minmax_element(all[i].sizes.begin(), all[i].sizes.end());
            std::size_t outside = 0;
            for (std::size_t s : sizes)
                outside += s < *low || s > *high ? 1 : 0;
            const double span = static_cast<double>(*high) / static_cast<double>(*low);
            if (outside < bestOutside || (outside == bestOutside && span < bestSpan)) {
                best = static_cast<int>(i);
                bestOutside = outside;
                bestSpan = span;
            }
        }
        // The box is set with its signals blocked and ladderChosen_ left false, so the next lane
        // chooses again.
        const QSignalBlocker quiet(ladders_);
        ladders_->setCurrentIndex(best);
        chooseLadder(best);
    }
    picture_->update();
}

bool GelWindow::SavePicture(const QString& path) const
{
    const QSize size(kPictureWidth, kPictureHeight);
    if (QFileInfo(path).suffix().compare(QStringLiteral("svg"), Qt::CaseInsensitive) == 0) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QStringLiteral("Gel: ") + sample_.name);
        QPainter painter;
        if (!painter.begin(&svg))
            return false;
        PaintGel(painter, size, ladder_, sample_);
        // Success also needs a non-empty file on disk.
        return painter.end() && QFileInfo(path).size() > 0;
    }
    // Twice the pixels at a device pixel ratio of 2: PaintGel still lays out 360 by 480 units,
    // giving a 720 by 960 image.
    QImage image(size * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    QPainter painter(&image);
    PaintGel(painter, size, ladder_, sample_);
    painter.end();
    return image.save(path, "PNG");
}

void GelWindow::savePicture()
{
    QString selected;
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save picture"), QString(),
                                                      QStringLiteral("PNG image (*.png);;SVG image (*.svg)"), &selected,
                                                      QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    QString target = path;
    // A name typed without a suffix takes the chosen filter's, which also decides SVG or PNG in
    // SavePicture.
    if (QFileInfo(target).suffix().isEmpty())
        target += selected.contains(QStringLiteral("svg")) ? QStringLiteral(".svg") : QStringLiteral(".png");
    if (!SavePicture(target))
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Cannot save the picture to ") + target);
}
