#pragma once

// The keys of one settings-file section that a sensor type keeps, listed
// once and in their order: each key is bound to a member (a getter and a
// setter) of an object of class Target and has a default for a missing
// key, either a fixed value or the member's current value. The one list
// reads, writes and copies the members:
// - Load reads every key in list order, each in the form of its member's
//   type (bool, qint16, qint32, double, QString, QDateTime to the minute;
//   see modIniKeys.h); a text that does not convert throws KvError, and
//   the keys read before it stay applied.
// - Save writes every key in list order; False when a key was not written
//   (the later keys are still written).
// - Copy carries the members of the keys marked for the settings copy
//   from one object to another, in list order.

#include "core/clsIniFile.h"
#include "core/modIniKeys.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// Whether the settings copy carries a key's member.
enum class SettingCopy { No, Yes };

template <class Target>
class clsSettingKeys
{
public:
    struct Key
    {
        QString name;
        bool copied = false;
        std::function<void(Target &, const clsIniFile &)> load;
        std::function<bool(const Target &, clsIniFile &)> save;
        std::function<void(const Target &, Target &)> copy;
    };

    // A key bound to a member reached through `of` (the object itself, a
    // measuring point, ...): get and set are the member's getter and
    // setter. fixedDefault: the value read when the key is missing; without
    // it (std::nullopt) the member's current value stays.
    template <class Of, class Get, class Set, class Default = std::nullopt_t>
    clsSettingKeys &AddOf(const QString &name, Of of, Get get, Set set, Default fixedDefault = std::nullopt,
                          SettingCopy copied = SettingCopy::No)
    {
        using Value = std::decay_t<decltype(std::invoke(get, *std::declval<const Of &>()(std::declval<const Target &>())))>;
        std::optional<Value> def;
        if constexpr (!std::is_same_v<Default, std::nullopt_t>)
            def = Value(fixedDefault);
        Key k;
        k.name = name;
        k.copied = copied == SettingCopy::Yes;
        k.load = [name, of, get, set, def](Target &t, const clsIniFile &ini) {
            auto *obj = of(t);
            std::invoke(set, *obj, myRead(ini, name, def ? *def : Value(std::invoke(get, *obj))));
        };
        k.save = [name, of, get](const Target &t, clsIniFile &ini) {
            return myWrite(ini, name, Value(std::invoke(get, *of(t))));
        };
        k.copy = [of, get, set](const Target &src, Target &dst) {
            std::invoke(set, *of(dst), Value(std::invoke(get, *of(src))));
        };
        m_keys.push_back(std::move(k));
        return *this;
    }

    // A key bound to a member of the object itself.
    template <class Get, class Set, class Default = std::nullopt_t>
    clsSettingKeys &Add(const QString &name, Get get, Set set, Default fixedDefault = std::nullopt,
                        SettingCopy copied = SettingCopy::No)
    {
        return AddOf(name, As<Target>{}, get, set, fixedDefault, copied);
    }

    // A member that only the settings copy carries (never stored).
    template <class Get, class Set>
    clsSettingKeys &AddCopyOnly(Get get, Set set)
    {
        Key k;
        k.copied = true;
        k.copy = [get, set](const Target &src, Target &dst) { std::invoke(set, dst, std::invoke(get, src)); };
        m_keys.push_back(std::move(k));
        return *this;
    }

    // A key of its own making (load, save and copy as it needs them; an
    // empty one is skipped).
    clsSettingKeys &AddKey(Key k)
    {
        m_keys.push_back(std::move(k));
        return *this;
    }

    // The key added last, for a key that differs from its kind in one part
    // (read under another name, written only, ...).
    Key &Last() { return m_keys.back(); }

    void Load(Target &t, const clsIniFile &ini) const
    {
        for (const Key &k : m_keys)
            if (k.load)
                k.load(t, ini);
    }

    [[nodiscard]] bool Save(const Target &t, clsIniFile &ini) const
    {
        bool ok = true;
        for (const Key &k : m_keys)
            if (k.save)
                ok = k.save(t, ini) && ok;
        return ok;
    }

    void Copy(const Target &src, Target &dst) const
    {
        for (const Key &k : m_keys)
            if (k.copied && k.copy)
                k.copy(src, dst);
    }

    // `of` for members of the object's own class Derived (a class derived
    // from Target, or Target itself).
    template <class Derived>
    struct As
    {
        Derived *operator()(Target &t) const { return static_cast<Derived *>(&t); }
        const Derived *operator()(const Target &t) const { return static_cast<const Derived *>(&t); }
    };

private:
    template <class Value>
    static Value myRead(const clsIniFile &ini, const QString &key, const Value &current)
    {
        if constexpr (std::is_same_v<Value, bool>)
            return gReadIniFlag(ini, key, current);
        else if constexpr (std::is_same_v<Value, qint16>)
            return gReadIniInt(ini, key, current);
        else if constexpr (std::is_same_v<Value, qint32>)
            return gReadIniLong(ini, key, current);
        else if constexpr (std::is_same_v<Value, double>)
            return gReadIniDouble(ini, key, current);
        else if constexpr (std::is_same_v<Value, QString>)
            return gReadIniText(ini, key, current);
        else
            return gReadIniMinute(ini, key, current);
    }

    template <class Value>
    [[nodiscard]] static bool myWrite(clsIniFile &ini, const QString &key, const Value &v)
    {
        if constexpr (std::is_same_v<Value, bool>)
            return gWriteIniFlag(ini, key, v);
        else if constexpr (std::is_same_v<Value, qint16> || std::is_same_v<Value, qint32>)
            return gWriteIniLong(ini, key, v);
        else if constexpr (std::is_same_v<Value, double>)
            return gWriteIniDouble(ini, key, v);
        else if constexpr (std::is_same_v<Value, QString>)
            return gWriteIniText(ini, key, v);
        else
            return gWriteIniMinute(ini, key, v);
    }

    std::vector<Key> m_keys;
};
