// The gel of a digest: its fragments beside a ladder, bands placed by the
// logarithm of their size; the picture saved as PNG or SVG.
#pragma once

#include <QWidget>
#include <cstddef>
#include <vector>

#include "GelPainter.h"

class QComboBox;

class GelWindow : public QWidget {
    Q_OBJECT
public:
    explicit GelWindow(QWidget* parent);

    void SetLane(const QString& name, const std::vector<std::size_t>& sizes);
    // Saves the picture as SVG when `path` ends in .svg, else as PNG; false
    // when it could not be written.
    bool SavePicture(const QString& path) const;
    const GelLane& Ladder() const { return ladder_; }
    const GelLane& Sample() const { return sample_; }

    static constexpr int kPictureWidth = 360;
    static constexpr int kPictureHeight = 480;

private:
    void chooseLadder(int index);
    void savePicture();

    QComboBox* ladders_ = nullptr;
    QWidget* picture_ = nullptr;
    bool ladderChosen_ = false;  // by the user; else the one that fits the fragments
    GelLane ladder_;
    GelLane sample_;
};
