#pragma once
// A control array: element 0 is built with the form; Load(i) makes element i from it
// (same container and looks, hidden), Unload(i) removes it. Handlers receive the index:
// the form wires each element once through setWiring, for element 0 and every loaded one:
//
//   picUndo.setWiring([this](int i, tk::PictureBox &p) { p.Click = [this, i] { picUndo_Click(i); }; });
#include "toolkit/Control.h"

#include <QDebug>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tk {

template <class T> class ControlArray {
public:
    explicit ControlArray(Control *container) : container_(container)
    {
        auto first = std::make_unique<T>(container);
        static_cast<Control &>(*first).index_ = 0;
        items_[0] = std::move(first);
    }
    ControlArray(const ControlArray &) = delete;
    ControlArray &operator=(const ControlArray &) = delete;

    // nullptr when element i is not loaded.
    T *at(int i) const
    {
        auto it = items_.find(i);
        return it == items_.end() ? nullptr : it->second.get();
    }
    // Element i; an element that is not loaded is a fault of the caller: it gets element 0.
    T &operator[](int i) const
    {
        if (T *t = at(i))
            return *t;
        qWarning("ControlArray: element %d is not loaded", i);
        return *items_.at(0);
    }
    bool IsLoaded(int i) const { return items_.count(i) != 0; }
    // False when i is already loaded or negative.
    bool Load(int i)
    {
        if (i < 0 || IsLoaded(i))
            return false;
        auto t = std::make_unique<T>(container_);
        Control &c = *t;
        c.copyLooksFrom(*items_.at(0));
        c.index_ = i;
        c.setVisible(false);
        T &ref = *t;
        items_[i] = std::move(t);
        if (wiring_)
            wiring_(i, ref);
        return true;
    }
    // Element 0 stays; false when i is not loaded or 0.
    bool Unload(int i)
    {
        if (i == 0 || !IsLoaded(i))
            return false;
        items_.erase(i);
        return true;
    }
    int UBound() const { return items_.rbegin()->first; }
    int Count() const { return int(items_.size()); }
    std::vector<int> Indices() const
    {
        std::vector<int> v;
        for (const auto &kv : items_)
            v.push_back(kv.first);
        return v;
    }
    void setWiring(std::function<void(int, T &)> wiring)
    {
        wiring_ = std::move(wiring);
        for (auto &kv : items_)
            wiring_(kv.first, *kv.second);
    }

private:
    Control *container_;
    std::map<int, std::unique_ptr<T>> items_;
    std::function<void(int, T &)> wiring_;
};

} // namespace tk
