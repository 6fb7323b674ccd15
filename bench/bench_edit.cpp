// The edit window on a long entry, offscreen, timed inside the process:
// opening it (EditEntry until the window is shown and painted), a keystroke
// at the start, middle and end of the text until the counter is right, the
// sequence tools' readout after a caret move and a Find over the whole
// sequence, "Invers sequence" and "Save". Prints the median and the worst of
// several runs and checks the counter, the line counts and the readout.
//
//   bench_edit [--runs N] [--letters N]
#include <QApplication>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>
#include <ctime>

#include "app/SequenceTools.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Vantrel.h"
#include "WindowBench.h"
#include "seq/Letters.h"

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Wall-clock time, and the process's own processor time beside it: on a
// shared machine the second shows what the work costs without waiting.
class Timer {
public:
    void start()
    {
        wall_.start();
        cpu0_ = Cpu();
    }
    double WallMs() const { return static_cast<double>(wall_.nsecsElapsed()) / 1e6; }
    double CpuMs() const { return (Cpu() - cpu0_) * 1e3; }

private:
    static double Cpu()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    }
    QElapsedTimer wall_;
    double cpu0_ = 0;
};

struct Times {
    std::vector<double> wall, cpu;
};
std::map<std::string, Times> times;

void Record(const std::string& what, const Timer& t)
{
    times[what].wall.push_back(t.WallMs());
    times[what].cpu.push_back(t.CpuMs());
}

// One key pressed and released in the sequence view, with the repaint after.
void Keystroke(int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(Form2->Memo1, &press);
    QApplication::sendEvent(Form2->Memo1, &release);
    QApplication::processEvents();
}

// The letters before the caret and the counts of all lines, read afresh.
std::uint64_t LettersBeforeCaret()
{
    const QString text = Form2->Memo1->toPlainText().left(Form2->Memo1->textCursor().selectionEnd());
    return seq::CountLetters(text.toStdString());
}

// A control of the sequence tools, by its object name.
template <typename Control>
Control* Tool(const char* name)
{
    auto* control = Form2->Tools->findChild<Control*>(QString::fromLatin1(name));
    if (!control)
        qFatal("no control %s in the sequence tools", name);
    return control;
}

bool CountsRight()
{
    std::vector<std::int32_t> counts;
    const QStringList lines = Form2->Memo1->Lines();
    for (const QString& line : lines)
        counts.push_back(static_cast<std::int32_t>(seq::CountLetters(line.toStdString())));
    return counts == Form2->LineCounts();
}

// A key pressed and released in the sequence view with modifiers.
void Key(int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(Form2->Memo1, &press);
    QApplication::sendEvent(Form2->Memo1, &release);
    QApplication::processEvents();
}

bool ReadoutRight()
{
    QString shown = Tool<QLabel>("CaretValue")->text();
    shown.remove(QLatin1Char(','));
    return shown.toULongLong() == LettersBeforeCaret();
}

// The sequence tools on the long text: showing them, the readout after a
// caret move and after a keystroke, and Find over the whole sequence (a
// motif that is nowhere, so both strands are searched from end to end).
bool measureTools(qsizetype lines)
{
    bool right = true;
    forms::TMemo* memo = Form2->Memo1;
    SequenceTools* tools = Form2->Tools;
    memo->SetCaretPos(0, 0);
    Timer show;
    show.start();
    tools->ShowFind();
    QApplication::processEvents();
    Record("Sequence tools shown, letters counted", show);

    const struct {
        const char* where;
        qsizetype x, y;
    } places[] = {{"start", 0, 0}, {"middle", 33, lines / 2}, {"end", 0, lines - 1}};
    for (const auto& place : places) {
        memo->SetCaretPos(place.x, place.y);
        memo->ensureCursorVisible();
        QApplication::processEvents();
        Timer move;
        move.start();
        Key(Qt::Key_Right, Qt::NoModifier);
        Record(std::string("readout after a caret move: ") + place.where, move);
        right = right && ReadoutRight();
        Timer select;
        select.start();
        Key(Qt::Key_Down, Qt::ShiftModifier);
        Record(std::string("readout after selecting a line: ") + place.where, select);
        right = right && ReadoutRight();
    }

    Tool<QLineEdit>("MotifEdit")->setText(QStringLiteral("GATTACAGATTACAGATTAC"));
    const char* finds[] = {"Find, whole sequence: first", "Find, whole sequence: letters kept"};
    for (const char* what : finds) {
        Timer find;
        find.start();
        Tool<QPushButton>("FindNextButton")->click();
        Record(what, find);
        right = right && Tool<QLabel>("FindStatus")->text() == QStringLiteral("Not found");
    }
    memo->SetCaretPos(33, lines / 2);
    Timer key;
    key.start();
    Keystroke(Qt::Key_A, QStringLiteral("a"));
    Record("keystroke 'a', tools open: middle", key);
    right = right && ReadoutRight();
    Timer find;
    find.start();
    Tool<QPushButton>("FindNextButton")->click();
    Record("Find, whole sequence: after an edit", find);
    right = right && Tool<QLabel>("FindStatus")->text() == QStringLiteral("Not found");
    Keystroke(Qt::Key_Backspace, QStringLiteral("\b"));
    tools->hide();
    return right;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::OffscreenByDefault();
    int runs = 5;
    std::size_t letters = 10'000'000;
    if (!bench::ReadCounts(argc, argv, "usage: bench_edit [--runs N] [--letters N]", runs,
                           {{"--letters", &letters}}))
        return 2;
    QApplication app(argc, argv);
    bench::ShowWindows();

    seq::SeqUnit entry;
    entry.Name = "BENCH";
    entry.Info = {"XX", "DE   benchmark entry", "XX", "SQ   Sequence"};
    std::mt19937 random(42);
    entry.Sequence.resize(letters);
    for (char& c : entry.Sequence)
        c = "ACGT"[random() % 4];
    const std::string original = entry.Sequence;

    bool right = true;
    for (int run = 0; run < runs; ++run) {
        entry.Sequence = original;
        Timer open;
        QTimer::singleShot(0, [&] {
            Form2->repaint();
            Record("EditEntry shows the window", open);

            forms::TMemo* memo = Form2->Memo1;
            const qsizetype lines = memo->LineCount();
            const struct {
                const char* where;
                qsizetype x, y;
            } places[] = {{"start", 0, 0}, {"middle", 33, lines / 2}, {"end", 0, lines}};
            for (const auto& place : places) {
                memo->SetCaretPos(place.x, place.y);
                memo->ensureCursorVisible();
                QApplication::processEvents();
                Timer key;
                key.start();
                Keystroke(Qt::Key_A, QStringLiteral("a"));
                Record(std::string("keystroke 'a', counter right: ") + place.where, key);
                right = right && Form2->Label4->text().toULongLong() == LettersBeforeCaret();
            }
            right = measureTools(lines) && right;

            memo->SetCaretPos(33, lines / 2);
            Timer enter;
            enter.start();
            Keystroke(Qt::Key_Return, QStringLiteral("\r"));
            Record("Enter in the middle", enter);
            right = right && Form2->Label4->text().toULongLong() == LettersBeforeCaret();
            Timer back;
            back.start();
            Keystroke(Qt::Key_Backspace, QStringLiteral("\b"));
            Record("Backspace at a line start", back);
            right = right && Form2->Label4->text().toULongLong() == LettersBeforeCaret() && CountsRight();

            Timer invers;
            invers.start();
            Form2->Button3->click();
            Record("Invers sequence, edited text", invers);

            // Pressed as a user would, a moment after the last key: by then
            // the letters were read again and their reverse complement laid
            // out aside.
            Keystroke(Qt::Key_A, QStringLiteral("a"));
            QEventLoop look;
            QTimer::singleShot(2500, &look, &QEventLoop::quit);
            look.exec();
            Timer later;
            later.start();
            Form2->Button3->click();
            Record("Invers sequence, edited text, 2 s after the last key", later);

            Keystroke(Qt::Key_A, QStringLiteral("a"));
            Timer save;
            save.start();
            Form2->Button1->click();
            Record("Save, edited text", save);
        });
        open.start();
        Form2->EditEntry(&entry);
        right = right && entry.Sequence.size() == letters + 5;

        // The same on a text just laid out: pressed at once, and pressed as a
        // user would, after a look at the entry (the reverse complement is
        // then laid out already).
        for (const int lookMs : {0, 2000}) {
            QTimer::singleShot(lookMs, [&, lookMs] {
                Timer invers;
                invers.start();
                Form2->Button3->click();
                Record(lookMs == 0 ? "Invers sequence, untouched text, at once"
                                   : "Invers sequence, untouched text, 2 s after opening",
                       invers);
                Timer save;
                save.start();
                Form2->Button1->click();
                Record("Save, untouched text", save);
            });
            Form2->EditEntry(&entry);
        }
    }

    std::printf("Edit window, %zu letters, %d runs (ms)\n", letters, runs);
    std::printf("%-45s %10s %10s %10s\n", "", "median", "worst", "cpu median");
    for (const auto& [what, t] : times)
        std::printf("%-45s %10.2f %10.2f %10.2f\n", what.c_str(), Median(t.wall),
                    *std::max_element(t.wall.begin(), t.wall.end()), Median(t.cpu));
    std::printf("counter and line counts %s\n", right ? "right" : "WRONG");
    return right ? 0 : 1;
}
