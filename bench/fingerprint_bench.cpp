// Typing into the master password field: a key press into the program's field, which drops its
// undo steps and blanks its fingerprint on every edit, against a key press into a plain field,
// each with the field's repaint; and the fingerprint's hash, which runs once when editing ends.
#include "core/passwordfingerprint.h"
#include "gui/applicationfont.h"
#include "gui/fingerprintbadge.h"
#include "gui/masterpasswordedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A master password of a typical length, already typed.
const QString masterPassword = QStringLiteral("correct horse 42");

// A field as the main window has it: its size and font, masked, with the password typed, in a
// window of its own that is active and has the field focused, so that both kinds of field blink
// their cursors and draw their focus frames alike.
std::unique_ptr<QWidget> fieldWindow(bool program)
{
    auto window = std::make_unique<QWidget>();
    window->setFont(ApplicationFont::font());
    window->resize(330, 40);
    QLineEdit *field = program ? new MasterPasswordEdit(window.get()) : new QLineEdit(window.get());
    field->setGeometry(60, 6, 217, 19);
    field->setEchoMode(QLineEdit::Password);
    if (program)
        new FingerprintBadge(field);
    field->setText(masterPassword);
    window->show();
    window->activateWindow();
    field->setFocus();
    QApplication::processEvents();
    return window;
}

// One key press a round, a character and a Backspace in turn, so that the text keeps its length;
// the field is repainted at once, as it would be before the next key.
void typeIntoField(benchmark::State &state, bool program)
{
    const std::unique_ptr<QWidget> window = fieldWindow(program);
    auto *field = window->findChild<QLineEdit *>();
    if (!field->hasFocus()) {
        state.SkipWithError("the field did not get the focus");
        return;
    }
    QKeyEvent character(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    bool typed = false;
    for (auto _ : state) {
        QApplication::sendEvent(field, typed ? &backspace : &character);
        typed = !typed;
        field->repaint();
    }
    if (field->text() != masterPassword && field->text() != masterPassword + QLatin1Char('x'))
        state.SkipWithError("the key presses did not reach the field");
}

void fingerprintAlone(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PasswordFingerprint::of(masterPassword));
}

} // namespace

int main(int argc, char *argv[])
{
    // Widgets need a display; none is needed for the figures.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::RegisterBenchmark("KeyPress/plain", typeIntoField, false);
    benchmark::RegisterBenchmark("KeyPress/field", typeIntoField, true);
    benchmark::RegisterBenchmark("Fingerprint/hash", fingerprintAlone);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
