// A template whose constructors take its own argument list, as LLVM's
// StringSwitch<T, R> does, with parameters of function types and pointers
// to members.
#pragma once

class Text
{
public:
    int m_length;
};

template <typename K, typename V> class Pairing
{
public:
    K m_key;
    V m_value;
};

template <typename T, typename R = T> class Switch
{
public:
    explicit Switch(Text text);
    Switch(Switch&& other);
    Switch(const Pairing<T, Pairing<R, int>>& cases, int count);
    ~Switch();
    void OnMatch(void (*call)(int, char), int (Text::*length)(int, char) const);
    R Default(T value);

private:
    Pairing<T, R> m_result;
};
