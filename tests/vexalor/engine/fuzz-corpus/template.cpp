namespace n { template <class T> class C : public B<T> { T f(unsigned long int x) { return x; } }; }
/* c */ "str{" '}'
