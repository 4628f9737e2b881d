#include <gmock/gmock.h>

#include "common/core/text.h"
#include "common/core/xml_edit.h"
#include "common/core/xml_reader.h"
#include "common/core/xml_writer.h"
#include "tests/kit/files.h"
#include "tests/kit/tools.h"

using testing::ElementsAre;

namespace {

const std::wstring awkward = L" 한글 😀 R&B &amp; &#38; <\"a\"> ]]>\t\r\n" + std::wstring(5000, L'끝');
const std::wstring forbidden = {L'\0', L'\x01', L'\x1B', L'\xFFFE', L'\xFFFF'};

// The file must hold <list><item name="awkward">awkward</item></list>, for the judges and for both of our readers.
void expect_awkward_item(const std::wstring& path) {
    EXPECT_EQ(kit::run({"xmllint", "--noout", path}).exit_code, 0);
    EXPECT_EQ(kit::python(R"(
import xml.etree.ElementTree as xml
item = xml.parse(sys.argv[1]).find('item')
sys.stdout.buffer.write((item.text + item.get('name')).encode()))",
                          {path}),
              to_utf8(awkward + awkward));

    xml_edit tree;
    tree.open(path);
    const xml_node item = tree.find_node("item");
    EXPECT_EQ(item.text() + item.attribute("name"), awkward + awkward);

    std::wstring streamed;
    const auto collect = [&](const xml_element& element) {
        if (element.is("item"))
            streamed = element.text() + element.attribute("name");
    };
    EXPECT_EQ(read_xml_file(path, collect), xml_read_result::ok);
    EXPECT_EQ(streamed, awkward + awkward);
}

std::string file_address(const std::wstring& path) {
    return "file:///" + to_utf8(replace_all(path, L"\\", L"/"));
}

bool open_text(xml_edit& tree, std::string_view text) {
    return tree.open(text.data(), static_cast<int>(text.size()));
}

} // namespace

TEST(xml_edit, any_text_survives_a_save) {
    const std::wstring path = kit::temp_path(L"เพลง 😀\\목록.xml");
    xml_edit tree;
    ASSERT_TRUE(tree.open(path));
    EXPECT_FALSE(tree.get_root_node());
    const xml_node item = tree.add_node(tree.add_root_node("list"), "item", "replaced");
    tree.set_node(item, to_utf8(awkward + L'\x01').c_str());
    tree.add_attr(item, "name", "replaced");
    tree.add_attr(item, "name", "twice");
    item.set_attribute("name", forbidden + awkward);

    EXPECT_TRUE(tree.save());
    EXPECT_FALSE(tree.save());
    expect_awkward_item(path);
}

TEST(xml_writer, any_text_survives_a_save) {
    const std::wstring path = kit::temp_path(L"เพลง 😀\\목록.xml");
    xml_writer out(path);
    out.begin("list").begin("item").attribute("name", forbidden + awkward).text(forbidden + awkward);
    EXPECT_TRUE(out.commit());
    expect_awkward_item(path);
}

TEST(xml_writer, indents_like_xmllint) {
    const std::wstring path = kit::temp_path(L"list.xml");
    xml_writer out(path);
    out.begin("list").begin("album").attribute("year", 1999).element("path", L"a").element("path", L"").end();
    ASSERT_TRUE(out.element("last", L"b").commit());
    EXPECT_EQ(kit::read_file(path), kit::output_of({"xmllint", "--format", path}));
}

TEST(xml_edit, an_edited_file_keeps_its_comments_and_its_indentation) {
    const std::wstring path = kit::temp_file(L"a.xml", "<!--mine-->\n<r>\n  <a/>\n  <b x='1' y='2'/>\n</r>");
    xml_edit tree;
    tree.open(path);
    tree.remove_node(tree.find_node("a"));
    tree.remove_attr(tree.find_node("b"), "x");
    tree.get_root_node().add_child("c").set_attribute("n", 3);
    ASSERT_TRUE(tree.save());
    EXPECT_EQ(kit::read_file(path),
              "<?xml version=\"1.0\"?>\n<!--mine-->\n<r>\n  <b y=\"2\"/>\n  <c n=\"3\"/>\n</r>\n");
}

TEST(xml_edit, a_broken_file_is_set_aside_by_the_save_that_would_destroy_it) {
    const std::wstring path = kit::temp_file(L"data\\a.xml", "<list><precious>");
    xml_edit tree;
    ASSERT_TRUE(tree.open(path));
    EXPECT_TRUE(tree.file_is_broken());
    EXPECT_FALSE(tree.save());
    EXPECT_THAT(kit::names_in(kit::temp_path(L"data")), ElementsAre(L"a.xml"));

    tree.add_root_node("list");
    EXPECT_TRUE(tree.save());
    EXPECT_EQ(kit::read_file(path + L".broken"), "<list><precious>");
    EXPECT_EQ(kit::run({"xmllint", "--noout", path}).exit_code, 0);
}

TEST(xml_edit, a_failed_save_is_reported_and_can_be_repeated) {
    xml_edit tree;
    ASSERT_TRUE(open_text(tree, "<list/>"));
    EXPECT_FALSE(tree.save());
    EXPECT_FALSE(tree.save(kit::temp_path(L"missing") + L"\\a.xml"));
    EXPECT_TRUE(tree.save(kit::temp_path(L"a.xml")));
}

TEST(xml_edit, searches_below_the_root_in_document_order) {
    xml_edit tree;
    ASSERT_TRUE(open_text(tree, "<r id='x'><a><B>Hard Rock</B></a><!--note--><b ID='Xy'><![CDATA[Rock]]></b><c/></r>"));
    EXPECT_FALSE(tree.find_node("r"));
    EXPECT_EQ(tree.find_node("b").name(), "B");
    EXPECT_EQ(tree.search_node_by_node_value("ROCK", true, false).name(), "b");
    EXPECT_EQ(tree.search_node_by_node_value("rock", false, false).name(), "B");
    EXPECT_FALSE(tree.search_node_by_node_value("rock", false, true));
    EXPECT_EQ(tree.search_node_by_attr_value("x", false, false).name(), "b");
    EXPECT_FALSE(tree.search_node_by_attr_value("x", true, true));
    EXPECT_EQ(tree.get_root_node().children().size(), 3u);
    EXPECT_EQ(tree.get_root_node().child("none").child().int_attribute("id", 4), 4);

    std::string value = "unchanged";
    EXPECT_FALSE(tree.get_node_value(tree.find_node("c"), value));
    EXPECT_EQ(value, "unchanged");
    EXPECT_TRUE(tree.get_attr_value(tree.get_attr(tree.get_root_node().child("b"), "id"), value));
    EXPECT_EQ(value, "Xy");
}

TEST(xml_reader, visits_elements_as_they_end_with_their_ancestors_at_hand) {
    std::vector<std::wstring> seen;
    const auto note = [&](const xml_element& element) {
        const std::wstring album = element.parent() ? element.parent()->attribute("KEY") : L"-";
        seen.push_back(
            format_wide(L"%d %s %s %d", element.depth(), album, element.text(), element.int_attribute("n", -1)));
    };
    EXPECT_TRUE(read_xml_text("<?xml version='1.0' encoding='EUC-KR'?>"
                              "<r><album key='\xC7\xD1'><p n='1'>a<![CDATA[&]]></p><p/></album></r>",
                              note));
    EXPECT_THAT(seen, ElementsAre(L"2 한 a& 1", L"2 한  -1", L"1   -1", L"0 -  -1"));

    EXPECT_EQ(read_xml_file(kit::temp_path(L"none.xml"), note), xml_read_result::missing);
    EXPECT_EQ(read_xml_file(kit::temp_file(L"cut.xml", "<r><p/>"), note), xml_read_result::broken);
}

TEST(xml_parsing, hostile_documents_are_refused) {
    const std::string secret = file_address(kit::temp_file(L"secret.txt", "secret"));
    const std::string declarations = file_address(kit::temp_file(L"outside.dtd", "<!ENTITY e 'secret'>"));
    const std::string documents[] = {
        "<!DOCTYPE r [<!ENTITY e SYSTEM '" + secret + "'>]><r>&e;</r>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM '" + declarations + "'>%p;]><r>&e;</r>",
        "<!DOCTYPE r [<!ENTITY a 'aaaa'><!ENTITY b '&a;&a;&a;'>]><r>&b;</r>",
        to_utf8(replace_all(std::wstring(10'000, L'<'), L"<", L"<a>") +
                replace_all(std::wstring(10'000, L'<'), L"<", L"</a>")),
    };
    xml_edit tree;
    for (const std::string& document : documents) {
        EXPECT_FALSE(open_text(tree, document)) << document.substr(0, 60);
        EXPECT_FALSE(read_xml_text(document, [](const xml_element&) {})) << document.substr(0, 60);
    }
    ASSERT_TRUE(open_text(tree, "<!DOCTYPE r SYSTEM '" + declarations + "'><r>&e;</r>"));
    EXPECT_EQ(tree.get_root_node().text(), L"");
}
