#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class ServerOutputWindow;
}

// "Server Output": the running server's console output as plain text, following its end unless
// the reader has scrolled up, with copy, find and a button that stops the server. Keeps the
// output of a server that has ended.
class ServerOutputWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxLines = 20000;

    explicit ServerOutputWindow(QWidget* parent = nullptr);
    ~ServerOutputWindow() override;

    QString outputText() const;

public slots:
    void appendOutput(const QStringList& lines);
    // A line of the program's own about the server, set apart from the server's words.
    void appendNotice(const QString& line);
    void setRunning(bool running, const QString& port);
    void CopyButtonClick();
    void FindButtonClick();

signals:
    void stopRequested();

private:
    void appendLines(const QStringList& lines);

    std::unique_ptr<Ui::ServerOutputWindow> m_ui;
};
