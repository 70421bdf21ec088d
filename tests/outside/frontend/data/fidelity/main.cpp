// The module analysed: everything it sees comes from the fixture's folder.
#include <lib.h>

namespace outer {

class Widget : public inner::Holder<int>
{
public:
    Widget();
    explicit Widget(int size);
    ~Widget();
    operator detail::Pair<int, Widget*>() const;
    static Widget* Create(const char* name, int size = 3);
};

#if FIXTURE_LEVEL == 2
struct Leveled
{
    void Check();
};
#endif

} // namespace outer

inline int UseLocal()
{
    struct Local
    {
        int x;
        int Twice() const { return 2 * x; }
    };
    return Local{1}.Twice();
}
