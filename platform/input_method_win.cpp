// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/input_method.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <algorithm>
#include <vector>
#include <windows.h>
// imm.h needs the types windows.h declares.
#include <imm.h>

namespace
{

// The layout's display name, in the system code page, from the registry
// entry of its layout identifier (for input methods, the handle's value).
QByteArray LayoutText(HKL layout)
{
    char klid[KL_NAMELENGTH] = {};
    wsprintfA(klid, "%08X", unsigned(reinterpret_cast<UINT_PTR>(layout) & 0xFFFFFFFFu));
    const QByteArray key =
        QByteArray("SYSTEM\\CurrentControlSet\\Control\\Keyboard Layouts\\") + klid;
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.constData(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return {};
    char text[256] = {};
    DWORD size = sizeof(text) - 1;
    DWORD type = 0;
    const LONG result = RegQueryValueExA(handle, "Layout Text", nullptr, &type,
                                         reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(handle);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return {};
    return QByteArray(text);
}

struct Layout {
    HKL handle;
    QByteArray name;
};

// Keeps the window's input method: applied whenever the window is activated,
// the layout of program start put back whenever it is deactivated.
// Q_OBJECT makes findChild<ImeKeeper*> tell a keeper from the window's other
// children.
class ImeKeeper final : public QObject
{
    Q_OBJECT
public:
    ImeKeeper(QWidget* window, HKL startLayout)
        : QObject(window), window_(window), startLayout_(startLayout)
    {
        // Qt detaches the input context from a widget that takes no input
        // method, and the window's input method could then never be opened.
        window->setAttribute(Qt::WA_InputMethodEnabled);
        window->installEventFilter(this);
    }

    void Set(HKL layout, TImeMode mode)
    {
        layout_ = layout;
        mode_ = mode;
        Apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_) {
            if (event->type() == QEvent::WindowActivate)
                Apply();
            else if (event->type() == QEvent::WindowDeactivate && layout_ != startLayout_)
                ActivateKeyboardLayout(startLayout_, 0);
        }
        return false;
    }

private:
    void Apply() const
    {
        if (!layout_ || mode_ == TImeMode::imDontCare)
            return;
        if (layout_ != startLayout_)
            ActivateKeyboardLayout(layout_, 0);
        const HWND hwnd = reinterpret_cast<HWND>(window_->winId());
        if (HIMC context = ImmGetContext(hwnd)) {
            ImmSetOpenStatus(context, TRUE); // the conversion mode stays as it is
            ImmReleaseContext(hwnd, context);
        }
    }

    QWidget* window_;
    HKL startLayout_;
    HKL layout_ = nullptr;
    TImeMode mode_ = TImeMode::imDontCare;
};

class WindowsInputMethods final : public InputMethods
{
public:
    WindowsInputMethods() : startLayout_(GetKeyboardLayout(0))
    {
        if (!GetSystemMetrics(SM_DBCSENABLED))
            return;
        const int count = GetKeyboardLayoutList(0, nullptr);
        std::vector<HKL> handles(std::max(count, 0));
        GetKeyboardLayoutList(count, handles.data());
        for (HKL handle : handles) {
            if (ImmIsIME(handle))
                layouts_.push_back({handle, LayoutText(handle)});
        }
        std::sort(layouts_.begin(), layouts_.end(), [](const Layout& a, const Layout& b) {
            return lstrcmpiA(a.name.constData(), b.name.constData()) < 0;
        });
    }

    int Count() const override { return int(layouts_.size()); }
    QByteArray Name(int index) const override { return layouts_.at(index).name; }

    void SetIme(QWidget* window, const QByteArray& name, TImeMode mode) override
    {
        if (!GetSystemMetrics(SM_DBCSENABLED))
            return;
        const auto it = std::find_if(layouts_.begin(), layouts_.end(),
                                     [&](const Layout& l) { return l.name == name; });
        if (it == layouts_.end())
            return;
        auto* keeper = window->findChild<ImeKeeper*>(QString(), Qt::FindDirectChildrenOnly);
        if (!keeper)
            keeper = new ImeKeeper(window, startLayout_);
        keeper->Set(it->handle, mode);
    }

private:
    HKL startLayout_;
    std::vector<Layout> layouts_;
};

} // namespace

std::unique_ptr<InputMethods> PlatformInputMethods()
{
    return std::make_unique<WindowsInputMethods>();
}

#include "input_method_win.moc"
