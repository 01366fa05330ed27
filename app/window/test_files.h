#pragma once
// Test files: File > Save test... writes the test of the pick as a file that the
// command line checks where the automation runs, and File > Open test... reads one
// back as the test of its point in the picture shown.

#include <QObject>
#include <QString>

class StatusLine;
class TestFileDialog;
class TForm1;

class TestFiles : public QObject {
    Q_OBJECT
public:
    TestFiles(TForm1& form, StatusLine& status);

    void saveTest();
    void openTest();
    // Reads the test as Open test... does after its dialog. A file that is not a test,
    // or whose point lies outside the picture, is an error that changes nothing.
    void openTestFile(const QString& name);

    // The dialogs, each keeping its last chosen name; made at first use.
    TestFileDialog* openDialog();
    TestFileDialog* saveDialog();

private:
    TForm1& form_;
    StatusLine& status_;
    TestFileDialog* openDialog_ = nullptr;
    TestFileDialog* saveDialog_ = nullptr;
};
