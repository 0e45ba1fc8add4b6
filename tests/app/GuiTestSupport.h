#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/DialogRunner.h"
#include "app/FileChooser.h"

namespace quorvane::test {

// Points the registry at a fresh hive for the lifetime of the object.
class IsolatedRegistry {
 public:
  IsolatedRegistry() : path_(dir_.File("registry.reg")) {
    const char* previous = std::getenv("QUORVANE_REGISTRY");
    previous_ = previous != nullptr ? previous : "";
    setenv("QUORVANE_REGISTRY", path_.c_str(), 1);
  }
  ~IsolatedRegistry() { setenv("QUORVANE_REGISTRY", previous_.c_str(), 1); }
  const std::string& Path() const { return path_; }

 private:
  TempDir dir_;
  std::string path_;
  std::string previous_;
};

// Answers file and folder questions from a script and records what was
// asked.
class ScriptedFileChooser : public FileChooser {
 public:
  std::string OpenFile(QWidget*, const FileRequest& request) override { return Answer("open", request); }
  std::string SaveFile(QWidget*, const FileRequest& request) override { return Answer("save", request); }
  std::string Folder(QWidget*, const FileRequest& request) override { return Answer("folder", request); }

  std::deque<std::string> answers;  // "" = cancel
  std::vector<std::pair<std::string, FileRequest>> asked;

 private:
  std::string Answer(const char* kind, const FileRequest& request) {
    asked.emplace_back(kind, request);
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected " << kind << " question: " << request.title.toStdString();
      return std::string();
    }
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// Answers modal dialogs with scripted actions instead of waiting for a
// person; records which dialogs (by object name) were shown.
class ScriptedDialogs : public DialogRunner {
 public:
  using Action = std::function<int(QDialog&)>;
  int Run(QDialog& dialog) override {
    shown.push_back(dialog.objectName().toStdString());
    if (actions.empty()) {
      ADD_FAILURE() << "unexpected dialog " << shown.back();
      return QDialog::Rejected;
    }
    Action action = std::move(actions.front());
    actions.pop_front();
    return action(dialog);
  }

  std::deque<Action> actions;
  std::vector<std::string> shown;
};

// Shows `dialog` without a modal loop and clicks its button `name`; returns
// the result the click gave (Rejected while the dialog stays open).
inline int Click(QDialog& dialog, const char* name) {
  dialog.setResult(QDialog::Rejected);
  dialog.show();
  auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
  if (button == nullptr) {
    ADD_FAILURE() << "no button " << name << " in " << dialog.objectName().toStdString();
    return QDialog::Rejected;
  }
  button->click();
  const int result = dialog.isVisible() ? int(QDialog::Rejected) : dialog.result();
  dialog.hide();
  return result;
}

// A scripted action that presses a button.
inline ScriptedDialogs::Action Press(const char* name) {
  return [name](QDialog& dialog) { return Click(dialog, name); };
}

}  // namespace quorvane::test
