<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB">
<context>
    <name>CommunicationInterface</name>
    <message>
        <location filename="../communicationinterface.cpp" line="314"/>
        <source>No error occurred.</source>
        <comment>NoError</comment>
        <translation>No error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="316"/>
        <source>Failed to read data.</source>
        <comment>ReadError</comment>
        <translation>Failed to read data.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="318"/>
        <source>Failed to write data.</source>
        <comment>WriteError</comment>
        <translation>Failed to write data.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="320"/>
        <source>Failed to read and write data.</source>
        <comment>ReadAndWriteError</comment>
        <translation>Failed to read and write data.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="322"/>
        <source>Error occurred during connection.</source>
        <comment>ConnectionError</comment>
        <translation>Error occurred during connection.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="324"/>
        <source>Configuration error occurred.</source>
        <comment>ConfigurationError</comment>
        <translation>Configuration error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="326"/>
        <source>Timeout error occurred.</source>
        <comment>TimeoutError</comment>
        <translation>Timeout error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="328"/>
        <source>Protocol error occurred.</source>
        <comment>ProtocolError</comment>
        <translation>Protocol error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="330"/>
        <source>Reply aborted error occurred.</source>
        <comment>ReplyAbortedError</comment>
        <translation>Reply aborted error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="336"/>
        <source>Unknown error occurred.</source>
        <comment>UnknownError</comment>
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="343"/>
        <source>The adapter echoes what it sends; the echo is removed.</source>
        <translation>The adapter echoes what it sends; the echo is removed.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="334"/>
        <source>Context not found.</source>
        <comment>NoContextError</comment>
        <translation>Context not found.</translation>
    </message>
</context>
<context>
    <name>FailureCause</name>
    <message>
        <location filename="../failurecause.cpp" line="66"/>
        <source>illegal function</source>
        <translation>illegal function</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="68"/>
        <source>illegal data address</source>
        <translation>illegal data address</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="70"/>
        <source>illegal data value</source>
        <translation>illegal data value</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="72"/>
        <source>device failure</source>
        <translation>device failure</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="74"/>
        <source>acknowledge</source>
        <translation>acknowledge</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="76"/>
        <source>device busy</source>
        <translation>device busy</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="78"/>
        <source>negative acknowledge</source>
        <translation>negative acknowledge</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="80"/>
        <source>memory parity error</source>
        <translation>memory parity error</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="82"/>
        <source>gateway path unavailable</source>
        <translation>gateway path unavailable</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="84"/>
        <source>gateway target device failed to respond</source>
        <translation>gateway target device failed to respond</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="86"/>
        <source>unknown exception</source>
        <translation>unknown exception</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="96"/>
        <source>no answer within %1 ms</source>
        <translation>no answer within %1 ms</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="98"/>
        <source>bad CRC in the reply</source>
        <translation>bad CRC in the reply</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="100"/>
        <source>exception %1 (%2)</source>
        <translation>exception %1 (%2)</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="104"/>
        <source>malformed reply</source>
        <translation>malformed reply</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="106"/>
        <source>reply from another device</source>
        <translation>reply from another device</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="108"/>
        <source>request outside the protocol&apos;s limits, not sent</source>
        <translation>request outside the protocol&apos;s limits, not sent</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="110"/>
        <source>the connection settings are not usable</source>
        <translation>the connection settings are not usable</translation>
    </message>
    <message numerus="yes">
        <location filename="../failurecause.cpp" line="114"/>
        <source>%n byte(s) arrived but no valid reply: noise on the line, a wrong baud rate or parity, or A and B swapped</source>
        <translation>
            <numerusform>%n byte arrived but no valid reply: noise on the line, a wrong baud rate or parity, or A and B swapped</numerusform>
            <numerusform>%n bytes arrived but no valid reply: noise on the line, a wrong baud rate or parity, or A and B swapped</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../failurecause.cpp" line="117"/>
        <source>no answer within %1 ms; %n byte(s) that came later were discarded</source>
        <translation>
            <numerusform>no answer within %1 ms; %n byte that came later was discarded</numerusform>
            <numerusform>no answer within %1 ms; %n bytes that came later were discarded</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="121"/>
        <source>the adapter echoes what it sends (set Adapter echo to Auto or Remove)</source>
        <translation>the adapter echoes what it sends (set Adapter echo to Auto or Remove)</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="123"/>
        <source>the adapter&apos;s echo differs from what was sent: a collision or noise on the line</source>
        <translation>the adapter&apos;s echo differs from what was sent: a collision or noise on the line</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="126"/>
        <source>no echo from the adapter although Adapter echo is set to Remove</source>
        <translation>no echo from the adapter although Adapter echo is set to Remove</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="128"/>
        <source>refused, not sent: %1</source>
        <translation>refused, not sent: %1</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="135"/>
        <source>connection refused</source>
        <translation>connection refused</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="139"/>
        <source>connection reset</source>
        <translation>connection reset</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="142"/>
        <source>serial port busy</source>
        <translation>serial port busy</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="146"/>
        <source>not permitted</source>
        <translation>not permitted</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="151"/>
        <source>no such port</source>
        <translation>no such port</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="154"/>
        <source>host unreachable</source>
        <translation>host unreachable</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="157"/>
        <source>network unreachable</source>
        <translation>network unreachable</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="160"/>
        <source>address not available</source>
        <translation>address not available</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="163"/>
        <source>input/output error on the port</source>
        <translation>input/output error on the port</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="166"/>
        <source>connection lost</source>
        <translation>connection lost</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="180"/>
        <source>%1 Device %2, function %3, address %4: %5.</source>
        <translation>%1 Device %2, function %3, address %4: %5.</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="188"/>
        <source>%1 %2: %3.</source>
        <translation>%1 %2: %3.</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="190"/>
        <source>%1 Reason: %2.</source>
        <translation>%1 Reason: %2.</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="112"/>
        <source>a response timeout of %1 ms is not accepted</source>
        <translation>a response timeout of %1 ms is not accepted</translation>
    </message>
</context>
<context>
    <name>PcapCodec</name>
    <message>
        <location filename="../pcapcodec.cpp" line="75"/>
        <source>the file ends inside a packet header</source>
        <translation>the file ends inside a packet header</translation>
    </message>
    <message>
        <location filename="../pcapcodec.cpp" line="80"/>
        <source>the file ends inside a packet</source>
        <translation>the file ends inside a packet</translation>
    </message>
    <message>
        <location filename="../pcapcodec.cpp" line="135"/>
        <source>the file ends inside a block</source>
        <translation>the file ends inside a block</translation>
    </message>
    <message>
        <location filename="../pcapcodec.cpp" line="144"/>
        <source>a section header of unknown byte order</source>
        <translation>a section header of unknown byte order</translation>
    </message>
    <message>
        <location filename="../pcapcodec.cpp" line="151"/>
        <source>a block of impossible length</source>
        <translation>a block of impossible length</translation>
    </message>
    <message>
        <location filename="../pcapcodec.cpp" line="164"/>
        <source>a packet of an unknown interface or too long</source>
        <translation>a packet of an unknown interface or too long</translation>
    </message>
    <message>
        <location filename="../pcapcodec.cpp" line="238"/>
        <source>not a pcap or pcapng capture file</source>
        <translation>not a pcap or pcapng capture file</translation>
    </message>
</context>
<context>
    <name>RtuStreamFrame</name>
    <message>
        <location filename="../rtustreamframe.cpp" line="32"/>
        <source>bad CRC</source>
        <translation>bad CRC</translation>
    </message>
    <message>
        <location filename="../rtustreamframe.cpp" line="34"/>
        <source>no valid frame</source>
        <translation>no valid frame</translation>
    </message>
    <message>
        <location filename="../rtustreamframe.cpp" line="36"/>
        <source>incomplete frame</source>
        <translation>incomplete frame</translation>
    </message>
</context>
</TS>
